#pragma once

#include "core/probes.h"
#include "core/profile.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// The eight processes holding the most memory, one check each; closes nothing.
/// The settings and the profile play no part.
Result diagProcesses(Probes& probes, const Settings& settings, const Profile& profile);

}  // namespace talverine
