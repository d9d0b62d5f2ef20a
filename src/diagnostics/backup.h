#pragma once

#include "core/probes.h"
#include "core/profile.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// Looks for a sign that the user's files are copied automatically (a
/// synchronised folder named by the environment); never answers "good", since a
/// synchronised folder does not prove that every file is copied. Measures
/// nothing: the probes and the settings play no part.
Result diagBackup(Probes& probes, const Settings& settings, const Profile& profile);

}  // namespace talverine
