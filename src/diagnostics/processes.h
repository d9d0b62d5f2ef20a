#pragma once

#include "core/result.h"
#include "core/settings.h"
#include "diagnostics/probes.h"
#include "profile/profile.h"

namespace talverine {

/// The eight processes holding the most memory, one check each; closes nothing.
/// The settings and the profile play no part.
Result diagProcesses(Probes& probes, const Settings& settings, const Profile& profile);

}  // namespace talverine
