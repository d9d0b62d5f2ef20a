#pragma once
// The one JSON writer of every API answer: compact, one final line feed, and the
// characters that could end a script or an HTML context written as escapes.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace talverine {

/// Records: keys in the order they were set (field order).
std::string jsonText(const nlohmann::ordered_json& value);
/// Free-form objects: keys in sorted order.
std::string jsonText(const nlohmann::json& value);

}  // namespace talverine
