#pragma once
// The local log: talverine.log in the data folder, one line per event.

#include <string>
#include <string_view>

namespace talverine {

/// "<local time to the second> <message>\n", for one event.
std::string localLogLine(std::string_view message);
/// Appends one line to talverine.log in `dataDir`; a line that cannot be
/// written is dropped silently.
void writeLocalLog(const std::string& dataDir, std::string_view message);

}  // namespace talverine
