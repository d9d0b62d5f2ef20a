/*
 * Decodes address query strings and reads cookies. parseQuery cuts on '&' then at the first '='
 * and runs both halves through percentDecode, and cookieValue cuts on ';' and trims each part.
 */
#include "core/query.h"

#include "core/text.h"

namespace talverine {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Escapes become raw bytes with no UTF-8 check. For example, "%41" gives "A", while "%4", "%zz" or
// a '%' near the end stay as written.
std::string percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Needs both hex digits present, that is, indexes i+1 and i+2 inside the text.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = hexValue(text[i + 1]);
      const int lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    // An escaped "%2B" skips this line through the continue above, so it stays '+' instead of
    // turning into a space.
    out += (plusIsSpace && c == '+') ? ' ' : c;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    // Empty pieces from "&&" or a trailing '&' give no pair.
    if (part.empty()) continue;
    // Only the first '=' splits, so "a=b=c" gives name "a" and value "b=c".
    const size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      out.emplace_back(percentDecode(part, true), std::string{});
    } else {
      out.emplace_back(percentDecode(part.substr(0, eq), true), percentDecode(part.substr(eq + 1), true));
    }
  }
  return out;
}

std::optional<std::string> cookieValue(std::string_view cookieHeader, std::string_view name) {
  while (!cookieHeader.empty()) {
    const size_t semi = cookieHeader.find(';');
    const std::string_view part = trim(cookieHeader.substr(0, semi));
    cookieHeader = semi == std::string_view::npos ? std::string_view{} : cookieHeader.substr(semi + 1);
    const size_t eq = part.find('=');
    if (eq == std::string_view::npos) continue;
    // Names are compared after trimming and with case kept, and the first match returns.
    if (trim(part.substr(0, eq)) != name) continue;
    std::string_view value = trim(part.substr(eq + 1));
    // One pair of surrounding double quotes is removed, and the value inside is not unescaped.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

}  // namespace talverine
