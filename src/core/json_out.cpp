#include "core/json_out.h"

#include <nlohmann/json.hpp>

namespace talverine {
namespace {

// '<', '>' and '&' and the two Unicode line separators can only occur inside
// strings of the dump, so they are escaped by a pass over the finished text.
std::string escapeForScripts(const std::string& dumped) {
  std::string out;
  out.reserve(dumped.size() + 2);
  for (size_t i = 0; i < dumped.size(); ++i) {
    const char c = dumped[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (c == '\xE2' && i + 2 < dumped.size() && dumped[i + 1] == '\x80' &&
               (dumped[i + 2] == '\xA8' || dumped[i + 2] == '\xA9')) {
      out += dumped[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  out += '\n';
  return out;
}

template <typename J>
std::string write(const J& value) {
  // Invalid UTF-8 in a string is replaced by U+FFFD rather than failing the answer.
  return escapeForScripts(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

std::string jsonText(const nlohmann::ordered_json& value) {
  return write(value);
}
std::string jsonText(const nlohmann::json& value) {
  return write(value);
}

}  // namespace talverine
