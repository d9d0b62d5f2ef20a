#pragma once

#include "core/probes.h"
#include "core/profile.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// Tells where a connection problem most likely lies: the link, the box, the
/// name lookup or the support site alone. From a fraction of a second up to
/// about 18 s. The technical line only for the detail "technical".
Result diagInternet(Probes& probes, const Settings& settings, const Profile& profile);

}  // namespace talverine
