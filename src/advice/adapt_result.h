#pragma once
// Rewrites every answer for the user's profile before it leaves the server.

#include <string>
#include <vector>

#include "core/profile.h"
#include "core/result.h"

namespace talverine {

/// `key` is the context key as the caller received it (it may begin with
/// "guide-"); the caller sets `contextKey` itself afterwards. Pure; never fails.
Result adaptResult(const std::string& key, Result result, const Profile& profile);

/// The hint for the first guided step ("Repère utile : ..."), or empty.
std::string profileStepHint(const std::string& key, const Profile& profile);

/// The same steps, the first one's hint replaced when the profile gives one.
std::vector<GuideStep> withProfileHint(std::vector<GuideStep> steps, const std::string& key, const Profile& profile);

}  // namespace talverine
