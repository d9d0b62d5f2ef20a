#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/probes.h"

namespace talverine {

/// One running process: two processes of one program give two entries.
struct ProcessUsage {
  std::string name;  // friendlyProcessName of its executable
  uint64_t bytes = 0;
  bool operator==(const ProcessUsage&) const = default;
};

/// The name a user knows a program by: a known executable's product name, else
/// the file name without its extension, else "Application".
std::string friendlyProcessName(std::string_view executable);

/// The processes holding the most memory, largest first, each under the
/// name the system shows it by, else its friendlyProcessName; `limit` 0 or less
/// keeps them all. Processes with no memory or no name are left out.
std::vector<ProcessUsage> topProcesses(Probes& probes, int limit);

}  // namespace talverine
