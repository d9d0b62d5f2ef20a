#pragma once
// The one reader of JSON request bodies and saved files. The server adapter
// has already cut a body at the route's byte limit; this reads the first JSON
// value of what came, and the field readers below match member names without
// regard to letter case, ignore unknown members and refuse a value of the
// wrong type. Half of a surrogate pair escaped alone ("\ud83d", which a
// browser sends for a cut emoji) reads as U+FFFD, never as an error.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/http.h"

namespace talverine {

using JsonValue = nlohmann::ordered_json;

/// The first JSON value of the body, or nothing when the body is not JSON or
/// the value does not end within the limit. Text after the value is ignored.
std::optional<JsonValue> readJsonBody(const Request& req);
/// The same on a plain text (the update manifest, the tests).
std::optional<JsonValue> parseFirstJsonValue(std::string_view text);
/// The JSON value that is the whole text, white space around it allowed;
/// nothing when anything else follows it (a saved file that is not one JSON
/// document is as good as absent).
std::optional<JsonValue> parseJsonDocument(std::string_view text);

/// Reads named members of a decoded JSON object into plain fields. A JSON
/// null (for the whole body or one member) leaves the field as it is; a member
/// of another type marks the reader failed.
class JsonFields {
 public:
  explicit JsonFields(const JsonValue& value);

  JsonFields& text(std::string_view name, std::string& out);
  JsonFields& flag(std::string_view name, bool& out);
  JsonFields& integer(std::string_view name, int64_t& out);

  /// True when the value was an object (or null) and every member read had
  /// the right type.
  bool ok() const { return ok_; }

 private:
  /// The member called `name` in any letter case; the last one wins, as when
  /// members are applied in order.
  const JsonValue* find(std::string_view name) const;

  const JsonValue& value_;
  bool ok_;
};

}  // namespace talverine
