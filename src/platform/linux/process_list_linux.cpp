/*
 * Builds the list of running processes with the names a desktop user knows them by. Each /proc
 * entry's stat, cgroup and process facts become a ProcessSeen record, the .desktop entries are
 * gathered from the user's and the system's application folders, and nameProcesses pairs the two.
 * The entries are read again on every call to processList. Folder order matters because the first
 * entry with a given file name wins.
 */
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/linux/proc_reading.h"
#include "platform/linux/program_names.h"
#include "platform/linux/system_root.h"
#include "platform/process_list.h"

namespace talverine::platform {
namespace {

namespace fs = std::filesystem;

// Splits a colon list and drops empty parts, so "a::b:" gives {"a", "b"} and an empty text gives
// nothing. Looping while start <= size lets the last part after the final colon be taken.
std::vector<std::string> splitColons(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(':', start);
    std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) out.push_back(std::move(part));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// The folders of application entries, the user's own first; an entry found
// earlier hides one of the same name found later.
std::vector<std::string> applicationFolders() {
  std::vector<std::string> out;
  std::string dataHome = envOrEmpty("XDG_DATA_HOME");
  // An unset XDG_DATA_HOME falls back to ~/.local/share. With no home either, the user's folder is
  // left out.
  if (dataHome.empty() && !userHome().empty()) dataHome = userHome() + "/.local/share";
  if (!dataHome.empty()) out.push_back(dataHome + "/applications");
  std::string dataDirs = envOrEmpty("XDG_DATA_DIRS");
  // The default system folders go through systemPath, while folders named in XDG_DATA_DIRS are
  // used as they stand.
  if (dataDirs.empty()) dataDirs = systemPath("/usr/local/share") + ":" + systemPath("/usr/share");
  for (const auto& dir : splitColons(dataDirs)) out.push_back(dir + "/applications");
  return out;
}

// The first non-empty of LC_ALL, LC_MESSAGES and LANG decides, so LANG=de_DE.UTF-8 alone gives
// "de_DE". The result is empty when none is set.
std::string userLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const std::string value = envOrEmpty(name); !value.empty()) return localeLanguage(value);
  }
  return {};
}

// The file name goes into seen before the file is read. A user's firefox.desktop therefore hides
// the system one even when the user's copy fails to parse. directory_iterator does not recurse, so
// entries in subfolders are not reached.
std::vector<DesktopEntry> desktopEntries() {
  const std::string language = userLanguage();
  std::vector<DesktopEntry> out;
  std::set<std::string> seen;
  for (const auto& dir : applicationFolders()) {
    std::error_code ec;
    // A missing or unreadable folder sets ec and ends only that folder's loop.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string id = it->path().filename().string();
      if (it->path().extension() != ".desktop" || !seen.insert(id).second) continue;
      const auto text = readFileText(it->path().string());
      if (!text) continue;
      auto entry = parseDesktopEntry(*text, language);
      if (!entry) continue;
      entry->id = id;
      // Only absolute Exec programs are canonicalised, so a link such as /usr/bin/foo can match
      // the real binary in /proc/<pid>/exe. A bare name is matched later by its file name.
      if (!entry->program.empty() && entry->program.front() == '/') {
        const fs::path resolved = fs::canonical(systemPath(entry->program), ec);
        entry->resolvedProgram = ec ? std::string() : resolved.string();
        // ec is shared with the directory loop, whose condition tests it. Without this clear, a
        // failed canonical would end the whole folder.
        ec.clear();
      }
      out.push_back(std::move(*entry));
    }
  }
  return out;
}

}  // namespace

// Returns an empty list when the process ids cannot be listed.
std::vector<ProcessMemory> processList() {
  const auto pids = processIds();
  if (!pids) return {};
  const long page = ::sysconf(_SC_PAGESIZE);
  // If sysconf fails (-1), resident sizes are computed with 4096-byte pages.
  const uint64_t pageSize = page > 0 ? static_cast<uint64_t>(page) : 4096;
  std::vector<ProcessSeen> seen;
  for (const auto& pid : *pids) {
    // A process may end between the listing and the read; it is then skipped.
    const auto text = processFile(pid, "stat");
    if (!text) continue;
    const auto stat = parsePidStat(*text, pageSize);
    if (!stat) continue;
    ProcessFacts facts = processFacts(pid);
    // An unread executable or cgroup becomes empty. An empty executable never matches an entry,
    // and an empty cgroup keeps the process out of the unit and parent lookups.
    seen.push_back({std::stoi(pid), stat->parentPid, facts.executable.value_or(""), std::move(facts.firstArgument),
                    stat->command, processFile(pid, "cgroup").value_or(""), stat->residentBytes});
  }
  return nameProcesses(seen, desktopEntries());
}

}  // namespace talverine::platform
