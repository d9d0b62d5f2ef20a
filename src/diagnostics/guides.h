#pragma once
// The answers to "guide-" keys: a guide never opens a window of the system;
// it answers here with the matching answer, and the walk-through is added
// afterwards by the adaptation to the profile.

#include <string_view>

#include "core/probes.h"
#include "core/profile.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// The answer for a guide key (what follows "guide-"), trimmed here, then
/// compared exactly; an unknown key gets the guides' own fallback.
Result guideResult(std::string_view guideKey, Probes& probes, const Settings& settings, const Profile& profile);

}  // namespace talverine
