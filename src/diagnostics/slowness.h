#pragma once

#include "core/probes.h"
#include "core/profile.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// Watches the processor and the memory for about 2.4 s, measures the disk and
/// times four connections to the support site; between about 2.7 s and 8.7 s.
/// The technical line only for the detail "technical".
Result diagSlow(Probes& probes, const Settings& settings, const Profile& profile);

}  // namespace talverine
