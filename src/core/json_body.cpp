#include "core/json_body.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/text.h"

namespace talverine {

namespace {

// The UTF-16 unit of the four hexadecimal digits at `at`, if there are four.
std::optional<unsigned> hexUnit(std::string_view text, size_t at) {
  if (text.size() < at + 4) return std::nullopt;
  const char* first = text.data() + at;
  unsigned unit = 0;
  const auto [end, error] = std::from_chars(first, first + 4, unit, 16);
  if (error != std::errc() || end != first + 4) return std::nullopt;
  return unit;
}

bool isHighSurrogate(unsigned unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(unsigned unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The parser refuses a surrogate escape that is not half of a pair; such an
// escape becomes "\ufffd", which has the same length, so that nothing else
// in the text moves.
std::string withLoneSurrogatesReplaced(std::string_view text) {
  std::string out(text);
  bool inString = false;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"') {
      inString = !inString;
    } else if (inString && out[i] == '\\') {
      const bool unicodeEscape = i + 1 < out.size() && out[i + 1] == 'u';
      const auto unit = unicodeEscape ? hexUnit(out, i + 2) : std::nullopt;
      if (!unit) {
        ++i;  // the escaped character, a quote perhaps
        continue;
      }
      if (isHighSurrogate(*unit) && std::string_view(out).substr(i + 6, 2) == "\\u") {
        if (const auto next = hexUnit(out, i + 8); next && isLowSurrogate(*next)) {
          i += 11;  // a whole pair
          continue;
        }
      }
      if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) out.replace(i + 2, 4, "fffd");
      i += 5;
    }
  }
  return out;
}

std::optional<JsonValue> parseFirst(std::string_view text, bool cutShort) {
  // The stream form of the parser stops after the first complete value.
  std::istringstream in{withLoneSurrogatesReplaced(text)};
  try {
    JsonValue value;
    in >> value;
    // A number that runs to the end of a cut body might have gone on.
    if (cutShort && value.is_number() && in.peek() == std::char_traits<char>::eof()) return std::nullopt;
    return value;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<JsonValue> parseFirstJsonValue(std::string_view text) {
  return parseFirst(text, false);
}

std::optional<JsonValue> readJsonBody(const Request& req) {
  return parseFirst(req.body, req.bodyTruncated);
}

std::optional<JsonValue> parseJsonDocument(std::string_view text) {
  JsonValue value = JsonValue::parse(withLoneSurrogatesReplaced(text), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

JsonFields::JsonFields(const JsonValue& value) : value_(value), ok_(value.is_object() || value.is_null()) {}

const JsonValue* JsonFields::find(std::string_view name) const {
  if (!value_.is_object()) return nullptr;
  const JsonValue* found = nullptr;
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    if (equalsIgnoreCase(it.key(), name)) found = &it.value();
  }
  return found;
}

JsonFields& JsonFields::text(std::string_view name, std::string& out) {
  if (const JsonValue* v = find(name); v && !v->is_null()) {
    if (v->is_string())
      out = v->get<std::string>();
    else
      ok_ = false;
  }
  return *this;
}

JsonFields& JsonFields::flag(std::string_view name, bool& out) {
  if (const JsonValue* v = find(name); v && !v->is_null()) {
    if (v->is_boolean())
      out = v->get<bool>();
    else
      ok_ = false;
  }
  return *this;
}

JsonFields& JsonFields::integer(std::string_view name, int64_t& out) {
  if (const JsonValue* v = find(name); v && !v->is_null()) {
    if (v->is_number_integer())
      out = v->get<int64_t>();
    else
      ok_ = false;
  }
  return *this;
}

}  // namespace talverine
