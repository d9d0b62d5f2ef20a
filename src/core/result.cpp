/*
 * Builds the JSON forms of Result and its parts with ordered_json, so keys come out in the order
 * they are set here. Required fields are always written, and optional texts and lists only when
 * non-empty, through putIfSet and putIfAny.
 */
#include "core/result.h"

#include <nlohmann/json.hpp>

namespace talverine {
namespace {

// Picks the toJson overload that fits each element type, keeping the order of the vector.
template <typename T>
nlohmann::ordered_json listJson(const std::vector<T>& items) {
  auto out = nlohmann::ordered_json::array();
  for (const auto& item : items) out.push_back(toJson(item));
  return out;
}

// An empty string counts as unset, so a field set to "" is left out, just as one never set.
void putIfSet(nlohmann::ordered_json& j, const char* key, const std::string& value) {
  if (!value.empty()) j[key] = value;
}

template <typename T>
void putIfAny(nlohmann::ordered_json& j, const char* key, const std::vector<T>& items) {
  if (!items.empty()) j[key] = listJson(items);
}

}  // namespace

// "unknown", "check" and any unexpected level all become "check".
std::string statusForLevel(const std::string& level) {
  if (level == "danger") return "bad";
  if (level == "good") return "good";
  return "check";
}

nlohmann::ordered_json toJson(const Action& a) {
  return {{"label", a.label}, {"kind", a.kind}, {"value", a.value}};
}

// All three keys are always written, and an empty series gives "values": [].
nlohmann::ordered_json toJson(const Chart& c) {
  nlohmann::ordered_json j;
  j["title"] = c.title;
  j["unit"] = c.unit;
  j["values"] = c.values;
  return j;
}

nlohmann::ordered_json toJson(const Check& c) {
  return {{"label", c.label}, {"status", c.status}, {"detail", c.detail}};
}

nlohmann::ordered_json toJson(const GuideStep& s) {
  nlohmann::ordered_json j;
  j["title"] = s.title;
  j["text"] = s.text;
  putIfSet(j, "hint", s.hint);
  putIfSet(j, "button", s.button);
  // Only zero is left out, so a negative wait is still written.
  if (s.waitSeconds != 0) j["waitSeconds"] = s.waitSeconds;
  return j;
}

// level, title and summary are written even when empty, and the other keys appear only when set.
nlohmann::ordered_json toJson(const Result& r) {
  nlohmann::ordered_json j;
  j["level"] = r.level;
  j["title"] = r.title;
  j["summary"] = r.summary;
  putIfSet(j, "why", r.why);
  putIfSet(j, "how", r.how);
  putIfSet(j, "technical", r.technical);
  putIfAny(j, "actions", r.actions);
  putIfAny(j, "charts", r.charts);
  putIfAny(j, "checks", r.checks);
  putIfSet(j, "contextKey", r.contextKey);
  putIfSet(j, "profileHint", r.profileHint);
  putIfAny(j, "steps", r.steps);
  return j;
}

}  // namespace talverine
