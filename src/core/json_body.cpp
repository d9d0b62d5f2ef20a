#include "core/json_body.h"

#include <sstream>

#include "core/text.h"

namespace talverine {

namespace {

std::optional<JsonValue> parseFirst(std::string_view text, bool cutShort) {
  // The stream form of the parser stops after the first complete value.
  std::istringstream in{std::string(text)};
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

std::optional<JsonValue> parseFirstJsonValue(std::string_view text) { return parseFirst(text, false); }

std::optional<JsonValue> readJsonBody(const Request& req) { return parseFirst(req.body, req.bodyTruncated); }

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
    if (v->is_string()) out = v->get<std::string>();
    else ok_ = false;
  }
  return *this;
}

JsonFields& JsonFields::flag(std::string_view name, bool& out) {
  if (const JsonValue* v = find(name); v && !v->is_null()) {
    if (v->is_boolean()) out = v->get<bool>();
    else ok_ = false;
  }
  return *this;
}

JsonFields& JsonFields::integer(std::string_view name, int64_t& out) {
  if (const JsonValue* v = find(name); v && !v->is_null()) {
    if (v->is_number_integer()) out = v->get<int64_t>();
    else ok_ = false;
  }
  return *this;
}

}  // namespace talverine
