#pragma once
// Comparing published versions with this program's, and naming files by them.

#include <string>
#include <string_view>

namespace talverine {

/// True when `candidate` is strictly newer than `current`. Both are split at
/// every "."; parts are compared in turn as signed 64-bit integers, a missing
/// part counting as 0, a part that is not a whole number (letters, spaces,
/// nothing) as 0, and a number beyond the 64-bit range as the nearest limit.
bool versionGreater(std::string_view candidate, std::string_view current);

/// The version with only the digits, ".", "-" and "_" kept; "nouvelle" when
/// nothing is left.
std::string safeVersion(std::string_view version);

}  // namespace talverine
