/*
 * Normalizes a Profile: any text field that is not exactly one of its allowed values takes the
 * value a default-constructed Profile holds.
 */
#include "core/profile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace talverine {
namespace {

constexpr std::array<std::string_view, 7> kAgeGroups = {"teen",  "20-39", "40-49",     "50-59",
                                                        "60-69", "70+",   "prefer-not"};
constexpr std::array<std::string_view, 4> kDigitalEases = {"comfortable", "manage", "some-help", "accompanied"};
constexpr std::array<std::string_view, 4> kGuidances = {"quick", "understand", "step-by-step", "reassure"};
constexpr std::array<std::string_view, 11> kAnalogies = {
    "none", "mechanic", "btp", "health", "office", "commerce", "teaching", "transport", "cooking", "garden", "sport"};
constexpr std::array<std::string_view, 3> kDetails = {"simple", "balanced", "technical"};

// Comparison is exact and case-sensitive, so "Simple" or "expert" in detail both become the
// default "simple".
template <size_t N>
void keepAllowed(std::string& value, const std::array<std::string_view, N>& allowed, const std::string& fallback) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) value = fallback;
}

}  // namespace

Profile normalizeProfile(Profile p) {
  // The fallbacks come from Profile's member initializers, so changing a default there changes it
  // here too. The five boolean switches pass through untouched.
  const Profile defaults;
  keepAllowed(p.ageGroup, kAgeGroups, defaults.ageGroup);
  keepAllowed(p.digitalEase, kDigitalEases, defaults.digitalEase);
  keepAllowed(p.guidance, kGuidances, defaults.guidance);
  keepAllowed(p.analogy, kAnalogies, defaults.analogy);
  keepAllowed(p.detail, kDetails, defaults.detail);
  return p;
}

}  // namespace talverine
