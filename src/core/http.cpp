/*
 * Implements the Request lookups and the Reply builders that handlers use instead of the HTTP
 * library.
 */
#include "core/http.h"

#include <nlohmann/json.hpp>

#include "core/json_out.h"
#include "core/query.h"
#include "core/text.h"

namespace talverine {

// The first match in arrival order wins. An absent header and an empty one both give an empty
// string.
std::string Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoreCase(key, name)) return value;
  }
  return {};
}

std::string Request::queryValue(std::string_view key) const {
  // The query is parsed again on every call, and keys are compared exactly, unlike header names.
  for (const auto& [k, v] : parseQuery(query)) {
    if (k == key) return v;
  }
  return {};
}

Reply jsonReply(const nlohmann::ordered_json& value) {
  return Reply{200, "application/json; charset=utf-8", jsonText(value), {}};
}

Reply jsonReply(const nlohmann::json& value) {
  return Reply{200, "application/json; charset=utf-8", jsonText(value), {}};
}

Reply textReply(int status, std::string_view message) {
  return Reply{status, "text/plain; charset=utf-8", std::string(message) + "\n", {}};
}

Reply methodNotAllowed() {
  return textReply(405, kMethodNotAllowed);
}
Reply invalidData() {
  return textReply(400, kInvalidData);
}

}  // namespace talverine
