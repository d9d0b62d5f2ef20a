#pragma once
// From a context key to its answer: a measurement of the machine, an answer
// written in advance, or a polite invitation to say more.

#include <string>

#include "core/probes.h"
#include "core/profile.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// The answer for `key`, compared exactly (no trimming, case-sensitive).
/// Never fails: what cannot be measured is said inside the answer.
Result diagnose(const std::string& key, const Profile& profile, Probes& probes, const Settings& settings);

}  // namespace talverine
