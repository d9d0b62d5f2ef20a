#pragma once
// The user's preferences that shape every answer.

#include <string>

namespace talverine {

struct Profile {
  std::string ageGroup = "prefer-not";
  std::string digitalEase = "some-help";
  std::string guidance = "step-by-step";
  std::string analogy = "none";
  std::string detail = "simple";
  bool voice = false;
  bool largeText = false;
  bool highContrast = false;
  bool onboarded = false;
  bool operator==(const Profile&) const = default;
};

/// Each text field kept when it is exactly one of its allowed values, else its
/// default; the switches unchanged.
Profile normalizeProfile(Profile p);

}  // namespace talverine
