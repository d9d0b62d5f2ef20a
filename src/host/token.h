#pragma once

#include <string>
#include <string_view>

namespace talverine {

/// `n` random bytes (at least 16) as lower-case hexadecimal. If the random
/// source fails, the current time in nanoseconds, in hexadecimal.
std::string randomToken(int n);

/// Compares a presented value with the session token in constant time.
bool tokenMatches(std::string_view presented, std::string_view token);

}  // namespace talverine
