#pragma once
// Parsers of the kernel's text files and of the interface entries, kept apart
// from the reading so that they are tested on captured content.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network.h"
#include "platform/process_list.h"
#include "platform/system_stats.h"

namespace talverine::platform {

/// /proc/meminfo: the load is the share of physical memory not available, as a
/// whole percent rounded down.
MemoryStatus parseMeminfo(std::string_view text);

/// The "cpu" line of /proc/stat. Kernel time includes idle time, as the
/// counters of the other platform do, so that one arithmetic serves both.
SystemTimes parseCpuTimes(std::string_view text);

/// /proc/<pid>/stat: the command name and the resident pages times the page
/// size; nothing when the text is not a process status line.
std::optional<ProcessMemory> parsePidStat(std::string_view text, uint64_t pageSize);

/// One entry of the system's interface list: an interface appears once per
/// address, and once more for its link layer.
struct InterfaceEntry {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool ipAddress = false;  // an IPv4 or IPv6 address
};

/// One record per interface name, in the order the names first appear.
std::vector<NetworkInterface> mergeInterfaceEntries(const std::vector<InterfaceEntry>& entries);

}  // namespace talverine::platform
