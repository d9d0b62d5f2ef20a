#pragma once
// Reading the process folders of /proc; what is read is parsed in
// proc_parsers.h.

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/proc_parsers.h"

namespace talverine::platform {

/// The ids of the running processes, as /proc lists them; nothing when /proc
/// cannot be listed.
std::optional<std::vector<std::string>> processIds();
/// A file of a process's folder (/proc/<pid>/<name>); nothing when it has
/// ended or may not be read.
std::optional<std::string> processFile(const std::string& pid, const char* name);
/// What may be read of a process: its executable, command name, first
/// argument and account.
ProcessFacts processFacts(const std::string& pid);

}  // namespace talverine::platform
