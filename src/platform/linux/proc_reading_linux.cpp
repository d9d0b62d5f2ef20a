/*
 * Lists process ids and gathers facts about one process from /proc, always reaching it through
 * systemPath. processFacts combines the exe link, comm, cmdline and the owner of the process
 * folder. A field whose read fails stays at its default.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/linux/proc_reading.h"
#include "platform/linux/system_root.h"

namespace talverine::platform {

std::optional<std::vector<std::string>> processIds() {
  DIR* proc = ::opendir(systemPath("/proc").c_str());
  if (!proc) return std::nullopt;
  std::vector<std::string> out;
  while (const dirent* entry = ::readdir(proc)) {
    const std::string_view name = entry->d_name;
    // Only all-digit names are processes, so ".", "..", "self" and similar entries are skipped.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
    out.emplace_back(name);
  }
  ::closedir(proc);
  return out;
}

std::optional<std::string> processFile(const std::string& pid, const char* name) {
  return readFileText(systemPath("/proc/" + pid + "/" + name));
}

ProcessFacts processFacts(const std::string& pid) {
  ProcessFacts facts;
  const std::string dir = systemPath("/proc/" + pid);
  // Another account's executable may not be read; the link then fails.
  char target[4096];
  const ssize_t n = ::readlink((dir + "/exe").c_str(), target, sizeof target);
  // readlink adds no terminating NUL, and a result that fills the whole buffer may be cut short,
  // so it is dropped.
  if (n > 0 && static_cast<size_t>(n) < sizeof target) facts.executable = std::string(target, static_cast<size_t>(n));
  if (auto comm = processFile(pid, "comm")) {
    if (!comm->empty() && comm->back() == '\n') comm->pop_back();
    facts.command = std::move(*comm);
  }
  if (const auto cmdline = processFile(pid, "cmdline")) facts.firstArgument = firstCommandWord(*cmdline);
  struct stat st {};
  // If stat fails, for example because the process has ended, the owner falls back to this
  // process's uid.
  facts.owner = ::stat(dir.c_str(), &st) == 0 ? st.st_uid : ::getuid();
  return facts;
}

}  // namespace talverine::platform
