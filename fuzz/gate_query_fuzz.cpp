// The gate's readings of a request: query, cookie header and the framing checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/query.h"
#include "host/request_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto pairs = talverine::parseQuery(text);
  for (const auto& [k, v] : pairs) {
    // Every parsed key and value must be no longer than the whole input.
    if (k.size() > text.size() || v.size() > text.size()) std::abort();
  }
  talverine::cookieValue(text, "mv_talverine");
  talverine::Request req;
  req.query = std::string(text);
  // The path is the text before any '?', and the query is the whole text.
  req.path = "/" + std::string(text.substr(0, text.find('?')));
  // Up to 24 input bytes go in as Content-Length, so the framing checks see arbitrary length text.
  req.headers.emplace_back("Content-Length", std::string(text.substr(0, 24)));
  // The result is ignored; this call only has to complete.
  talverine::malformedRefusal(req);
  return 0;
}
