#pragma once

#include "core/probes.h"
#include "core/profile.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// Whether the disk that holds the user's files runs out of room. The technical
/// line only for the detail "technical".
Result diagStorage(Probes& probes, const Settings& settings, const Profile& profile);

}  // namespace talverine
