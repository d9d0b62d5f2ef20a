#include <dirent.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/linux/proc_parsers.h"
#include "platform/process_list.h"

namespace talverine::platform {

std::vector<ProcessMemory> processList() {
  std::vector<ProcessMemory> out;
  DIR* proc = ::opendir("/proc");
  if (!proc) return out;
  const long page = ::sysconf(_SC_PAGESIZE);
  const uint64_t pageSize = page > 0 ? static_cast<uint64_t>(page) : 4096;
  while (const dirent* entry = ::readdir(proc)) {
    const std::string_view name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
    // A process may end between the listing and the read; it is then skipped.
    const auto text = readFileText("/proc/" + std::string(name) + "/stat");
    if (!text) continue;
    if (auto process = parsePidStat(*text, pageSize)) out.push_back(std::move(*process));
  }
  ::closedir(proc);
  return out;
}

}  // namespace talverine::platform
