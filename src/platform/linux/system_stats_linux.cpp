#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/linux/proc_parsers.h"
#include "platform/system_stats.h"

namespace talverine::platform {

MemoryStatus memoryStatus() {
  const auto text = readFileText("/proc/meminfo");
  if (!text) return {0, 0, 0, "/proc/meminfo illisible"};
  return parseMeminfo(*text);
}

SystemTimes systemTimes() {
  const auto text = readFileText("/proc/stat");
  if (!text) return {0, 0, 0, "/proc/stat illisible"};
  return parseCpuTimes(*text);
}

// The user's files live in the home folder: its file system plays the part of
// the system drive.
DiskSpace diskSpace() {
  const std::string home = userHome();
  struct statvfs fs {};
  if (::statvfs(home.empty() ? "/" : home.c_str(), &fs) != 0) return {0, 0, std::strerror(errno)};
  const uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
  return {static_cast<uint64_t>(fs.f_bavail) * unit, static_cast<uint64_t>(fs.f_blocks) * unit, {}};
}

}  // namespace talverine::platform
