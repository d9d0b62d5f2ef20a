#pragma once
// Raw readings of memory, disk and processor counters.

#include <cstdint>
#include <string>

namespace talverine::platform {

struct MemoryStatus {
  uint32_t loadPercent = 0;  // share of physical memory in use
  uint64_t totalBytes = 0;
  uint64_t availableBytes = 0;
  std::string error;
};

struct DiskSpace {
  uint64_t freeBytes = 0;  // available to this user
  uint64_t totalBytes = 0;
  std::string error;
};

/// Cumulative processor times; kernel time includes idle time.
struct SystemTimes {
  uint64_t idle = 0;
  uint64_t kernel = 0;
  uint64_t user = 0;
  std::string error;
};

MemoryStatus memoryStatus();
/// The system drive (C:\ on Windows; the file system of the user's home folder elsewhere).
DiskSpace diskSpace();
SystemTimes systemTimes();

}  // namespace talverine::platform
