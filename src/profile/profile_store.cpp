/*
 * Converts the profile to and from JSON and keeps it as profile.json in the data folder.
 * currentProfile hands out a copy taken under the store's mutex. loadProfile reads the file,
 * parses it, decodes it with profileFromJson and normalizes only a full decode; any failed step
 * gives the defaults. saveProfile writes toJson indented by two spaces.
 */
#include "profile/profile_store.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/files.h"

namespace talverine {

Profile ProfileStore::currentProfile() {
  std::lock_guard lock(mu);
  return profile;
}

nlohmann::ordered_json toJson(const Profile& p) {
  nlohmann::ordered_json j;
  j["ageGroup"] = p.ageGroup;
  j["digitalEase"] = p.digitalEase;
  j["guidance"] = p.guidance;
  j["analogy"] = p.analogy;
  j["detail"] = p.detail;
  j["voice"] = p.voice;
  j["largeText"] = p.largeText;
  j["highContrast"] = p.highContrast;
  j["onboarded"] = p.onboarded;
  return j;
}

std::optional<Profile> profileFromJson(const JsonValue& value) {
  // Every field is set explicitly, so a key the JSON lacks stays empty or false here rather than
  // taking Profile's own defaults.
  Profile p{"", "", "", "", "", false, false, false, false};
  JsonFields fields(value);
  fields.text("ageGroup", p.ageGroup)
      .text("digitalEase", p.digitalEase)
      .text("guidance", p.guidance)
      .text("analogy", p.analogy)
      .text("detail", p.detail)
      .flag("voice", p.voice)
      .flag("largeText", p.largeText)
      .flag("highContrast", p.highContrast)
      .flag("onboarded", p.onboarded);
  // A wrong-typed value drops the whole half-filled profile, not just that field.
  if (!fields.ok()) return std::nullopt;
  return p;
}

std::string profilePath(const std::string& dataDir) {
  return platform::joinPath(dataDir, "profile.json");
}

Profile loadProfile(const std::string& dataDir) {
  const auto text = platform::readFileText(profilePath(dataDir));
  // Each failed step returns a default-constructed Profile, so a damaged file never leaves some of
  // its fields applied.
  if (!text) return Profile{};
  const auto value = parseJsonDocument(*text);
  if (!value) return Profile{};
  const auto read = profileFromJson(*value);
  if (!read) return Profile{};
  return normalizeProfile(*read);
}

Status saveProfile(const std::string& dataDir, const Profile& p) {
  // The write's Status is handed straight back, so the caller sees a failed write.
  return platform::writeFileWhole(profilePath(dataDir), toJson(p).dump(2));
}

}  // namespace talverine
