#pragma once
// Chooses the guided walk-through that replaces an answer's instructions.

#include <string_view>
#include <vector>

#include "core/profile.h"
#include "core/result.h"

namespace talverine {

/// A fresh copy of the step list for the base key (and, for "slow" and
/// "internet", the answer's level), the trade comparison on its first step;
/// empty when the key has none. Only `result.level` is read. Pure.
std::vector<GuideStep> resultSteps(std::string_view baseKey, const Result& result, const Profile& profile);

}  // namespace talverine
