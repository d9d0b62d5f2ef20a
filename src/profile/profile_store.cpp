#include "profile/profile_store.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/files.h"

namespace talverine {
namespace {

constexpr std::array<std::string_view, 7> kAgeGroups = {"teen",  "20-39", "40-49",     "50-59",
                                                        "60-69", "70+",   "prefer-not"};
constexpr std::array<std::string_view, 4> kDigitalEases = {"comfortable", "manage", "some-help", "accompanied"};
constexpr std::array<std::string_view, 4> kGuidances = {"quick", "understand", "step-by-step", "reassure"};
constexpr std::array<std::string_view, 11> kAnalogies = {
    "none", "mechanic", "btp", "health", "office", "commerce", "teaching", "transport", "cooking", "garden", "sport"};
constexpr std::array<std::string_view, 3> kDetails = {"simple", "balanced", "technical"};

template <size_t N>
void keepAllowed(std::string& value, const std::array<std::string_view, N>& allowed, const std::string& fallback) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) value = fallback;
}

}  // namespace

Profile normalizeProfile(Profile p) {
  const Profile defaults;
  keepAllowed(p.ageGroup, kAgeGroups, defaults.ageGroup);
  keepAllowed(p.digitalEase, kDigitalEases, defaults.digitalEase);
  keepAllowed(p.guidance, kGuidances, defaults.guidance);
  keepAllowed(p.analogy, kAnalogies, defaults.analogy);
  keepAllowed(p.detail, kDetails, defaults.detail);
  return p;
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
  if (!fields.ok()) return std::nullopt;
  return p;
}

std::string profilePath(const std::string& dataDir) {
  return platform::joinPath(dataDir, "profile.json");
}

Profile loadProfile(const std::string& dataDir) {
  const auto text = platform::readFileText(profilePath(dataDir));
  if (!text) return Profile{};
  const auto value = parseJsonDocument(*text);
  if (!value) return Profile{};
  const auto read = profileFromJson(*value);
  if (!read) return Profile{};
  return normalizeProfile(*read);
}

std::string saveProfile(const std::string& dataDir, const Profile& p) {
  return platform::writeFileWhole(profilePath(dataDir), toJson(p).dump(2));
}

}  // namespace talverine
