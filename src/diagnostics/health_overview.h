#pragma once
// The general check-up: speed, storage, Internet and protection, each reduced
// to one line, with one overall level and a button per area.

#include "core/probes.h"
#include "core/profile.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// Runs the four diagnoses one after the other (up to about 27 s in all).
Result diagHealth(Probes& probes, const Settings& settings, const Profile& profile);

/// The overview of four answers already given; only their levels and titles
/// are read.
Result healthOverview(const Result& speed, const Result& storage, const Result& internet, const Result& protection);

}  // namespace talverine
