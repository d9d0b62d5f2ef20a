/*
 * Reads memory, processor and disk figures on Linux. Memory and processor times come from /proc
 * files handed to the proc parsers. Disk space measures both the home folder and "/" with statvfs,
 * names each one's mount point from /proc/self/mountinfo, and lets chooseDisk pick between them.
 * Every system path goes through systemPath, so tests can stage the files.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/linux/proc_parsers.h"
#include "platform/linux/system_root.h"
#include "platform/system_stats.h"

namespace talverine::platform {

Expected<MemoryStatus> memoryStatus() {
  const auto text = readFileText(systemPath("/proc/meminfo"));
  if (!text) return Error{"/proc/meminfo illisible"};
  return parseMeminfo(*text);
}

Expected<SystemTimes> systemTimes() {
  const auto text = readFileText(systemPath("/proc/stat"));
  if (!text) return Error{"/proc/stat illisible"};
  return parseCpuTimes(*text);
}

namespace {

Expected<MeasuredDisk> measure(const std::string& path, const std::string& mountinfo) {
  struct stat st {};
  struct statvfs fs {};
  if (path.empty()) return Error{"dossier personnel inconnu"};
  if (::stat(path.c_str(), &st) != 0 || ::statvfs(path.c_str(), &fs) != 0) return Error{std::strerror(errno)};
  // The block counts are in units of f_frsize, and f_bsize stands in when that is zero; for
  // example, 1000 available blocks of 4096 bytes give 4096000 free bytes.
  const uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
  std::error_code ec;
  // When canonical fails, the path as given is matched against mountinfo instead of the resolved
  // one.
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  return MeasuredDisk{{static_cast<uint64_t>(fs.f_bavail) * unit, static_cast<uint64_t>(fs.f_blocks) * unit,
                       mountPointOf(mountinfo, ec ? path : real.string())},
                      static_cast<uint64_t>(st.st_dev)};
}

}  // namespace

// The user's files live in the home folder; the system's, which updates need
// room for, in "/".
Expected<DiskSpace> diskSpace() {
  // An unreadable mountinfo becomes empty text, not an error, so the sizes are still measured.
  const std::string mountinfo = readFileText(systemPath("/proc/self/mountinfo")).value_or("");
  Expected<MeasuredDisk> root = measure(systemPath("/"), mountinfo);
  if (root) root->space.place.assign(1, '/');  // not = "/": GCC 12 warns wrongly of overlapping copies
  return chooseDisk(measure(userHome(), mountinfo), root);
}

}  // namespace talverine::platform
