#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talverine::platform {

struct ProcessMemory {
  std::string executable;  // the program's file name, e.g. "msedge.exe"
  uint64_t workingSetBytes = 0;
  /// The name the desktop shows the program under, when the system tells it
  /// (Linux: its application entry, else its file name).
  std::string displayName;
};

/// Every process that could be read, with its resident memory; processes that
/// cannot be opened are left out.
std::vector<ProcessMemory> processList();

}  // namespace talverine::platform
