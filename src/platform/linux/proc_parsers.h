#pragma once
// Parsers of the kernel's text files and of the interface entries, kept apart
// from the reading so that they are tested on captured content.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/expected.h"
#include "platform/network.h"
#include "platform/process_list.h"
#include "platform/system_stats.h"

namespace talverine::platform {

/// /proc/meminfo: the load is the share of physical memory not available, as a
/// whole percent rounded down.
[[nodiscard]] Expected<MemoryStatus> parseMeminfo(std::string_view text);

/// The "cpu" line of /proc/stat. Kernel time includes idle time, as the
/// counters of the other platform do, so that one arithmetic serves both.
[[nodiscard]] Expected<SystemTimes> parseCpuTimes(std::string_view text);

struct PidStat {
  std::string command;  // the kernel's name, cut to 15 bytes
  int parentPid = 0;
  uint64_t residentBytes = 0;
};

/// /proc/<pid>/stat: the command name, the parent and the resident pages
/// times the page size; nothing when the text is not a process status line.
std::optional<PidStat> parsePidStat(std::string_view text, uint64_t pageSize);

/// The mount point holding `path` (absolute, without symbolic links) in
/// /proc/self/mountinfo: the longest one that contains it; "/" when none does.
std::string mountPointOf(std::string_view mountinfo, std::string_view path);

/// A file system measured, with its device number.
struct MeasuredDisk {
  DiskSpace space;
  uint64_t device = 0;
};

/// What the storage reading reports: the home's file system; "/" instead
/// when it is another file system with a smaller free share, or when the home
/// could not be measured. Nothing measured gives the home's error.
[[nodiscard]] Expected<DiskSpace> chooseDisk(const Expected<MeasuredDisk>& home, const Expected<MeasuredDisk>& root);

/// What /proc shows of one process.
struct ProcessFacts {
  std::optional<std::string> executable;  // /proc/<pid>/exe, when it may be read
  std::string command;                    // /proc/<pid>/comm, without its line end
  std::string firstArgument;              // the first word of /proc/<pid>/cmdline
  unsigned owner = 0;                     // the account it runs under
};

/// The program a command line (/proc/<pid>/cmdline, NUL-separated) starts
/// with. A program that rewrote its command line into one text with spaces
/// gives the first word of that text.
std::string firstCommandWord(std::string_view cmdline);

/// One entry of the system's interface list: an interface appears once per
/// address, and once more for its link layer.
struct InterfaceEntry {
  std::string name;
  unsigned flags = 0;      // IFF_UP, IFF_RUNNING, IFF_LOOPBACK…
  bool ipAddress = false;  // an IPv4 or IPv6 address
};

/// One record per interface name, in the order the names first appear. An
/// interface is up only when it is enabled and has a carrier: a bridge with
/// nothing plugged into it, or a Wi-Fi card switched off, is enabled but
/// carries nothing.
std::vector<NetworkInterface> mergeInterfaceEntries(const std::vector<InterfaceEntry>& entries);

}  // namespace talverine::platform
