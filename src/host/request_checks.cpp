/*
 * Checks request framing and bytes before routing; every failed check yields the same 400 reply.
 */
#include "host/request_checks.h"

#include "core/text.h"

namespace talverine {
namespace {

bool isDecimal(std::string_view s) {
  // Trimming happens before this call, so a sign, an inner space or an empty value is refused.
  if (s.empty() || s.size() > 18) return false;  // 18 digits cannot overflow 64 bits
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

size_t countHeader(const Request& req, std::string_view name) {
  size_t n = 0;
  // Names match whatever their case, so "content-length" and "Content-Length" together count as
  // two.
  for (const auto& [k, v] : req.headers) n += equalsIgnoreCase(k, name) ? 1 : 0;
  return n;
}

}  // namespace

std::optional<Reply> malformedRefusal(const Request& req) {
  const size_t lengths = countHeader(req, "Content-Length");
  const size_t codings = countHeader(req, "Transfer-Encoding");
  const bool badLength = lengths > 1 || (lengths == 1 && !isDecimal(trim(req.header("Content-Length"))));
  // A body framed both ways could be read differently by another party.
  const bool ambiguous = lengths > 0 && codings > 0;
  // A NUL byte in the path or query, or the escape %00 in the query, refuses the request.
  const bool nul = req.path.find('\0') != std::string::npos || req.query.find('\0') != std::string::npos ||
                   asciiLower(req.query).find("%00") != std::string::npos;
  if (req.headers.size() > kMaxHeaderCount || badLength || ambiguous || codings > 1 || nul) {
    Reply r = invalidData();
    // The client is told the connection ends with this reply.
    r.headers.emplace_back("Connection", "close");
    return r;
  }
  return std::nullopt;
}

}  // namespace talverine
