#pragma once
// Raw readings of memory, disk and processor counters.

#include <cstdint>
#include <string>

#include "platform/expected.h"

namespace talverine::platform {

struct MemoryStatus {
  uint32_t loadPercent = 0;  // share of physical memory in use
  uint64_t totalBytes = 0;
  uint64_t availableBytes = 0;
};

struct DiskSpace {
  uint64_t freeBytes = 0;  // available to this user
  uint64_t totalBytes = 0;
  std::string place;  // what was measured, as the system names it: "C:", "/home"
};

/// Cumulative processor times; kernel time includes idle time.
struct SystemTimes {
  uint64_t idle = 0;
  uint64_t kernel = 0;
  uint64_t user = 0;
};

[[nodiscard]] Expected<MemoryStatus> memoryStatus();
/// The system drive (C:\ on Windows). On Linux, the file system of the user's
/// home folder, or "/" when that is a separate one and fuller (a full "/"
/// stops updates) or when the home cannot be measured.
[[nodiscard]] Expected<DiskSpace> diskSpace();
[[nodiscard]] Expected<SystemTimes> systemTimes();

}  // namespace talverine::platform
