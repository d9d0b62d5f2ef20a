#pragma once
// The names a user knows running programs by on a Linux desktop: the name of
// the application's desktop entry ("Firefox", "LibreOffice Writer"), shared by
// the helper processes of that application, else the program's file name.
// Pure logic over what was read, tested on captured text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_list.h"

namespace talverine::platform {

/// One application entry (a .desktop file) the desktop shows.
struct DesktopEntry {
  std::string id;               // its file name, e.g. "firefox-esr.desktop"
  std::string name;             // Name=, in the user's language when the entry has it
  std::string program;          // the program its Exec= line starts
  std::string resolvedProgram;  // that program with its links followed, when it is a path
  bool noDisplay = false;       // kept out of the menus (a helper or a settings panel)
};

/// An application entry's text; nothing when it is not an application, is
/// hidden, or has no name. `language` is the user's ("fr_FR"): Name[fr_FR]=
/// comes first, then Name[fr]=, then Name=.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string_view language);

/// The language part of a locale value ("fr_FR.UTF-8@euro" gives "fr_FR").
std::string localeLanguage(std::string_view locale);

/// The desktop entry id of the application a process was started as, from
/// its /proc/<pid>/cgroup: the desktop puts each application it starts in a
/// unit of its own named after the entry ("app-gnome-firefox\x2desr-4242.scope"
/// gives "firefox-esr.desktop"). Empty for a process outside such a unit.
std::string launchedApplicationId(std::string_view cgroupText);

/// What was read of one process.
struct ProcessSeen {
  int pid = 0;
  int parentPid = 0;
  std::string executable;     // /proc/<pid>/exe; empty when it may not be read
  std::string firstArgument;  // the first word of its command line
  std::string command;        // the kernel's 15-byte name
  std::string cgroup;         // /proc/<pid>/cgroup
  uint64_t residentBytes = 0;
};

/// Each process with its file name and the name the desktop shows it by: the
/// entry whose program is its executable; else the entry of the application
/// unit it runs in; else the entry of its nearest parent in the same unit
/// (a browser's tab processes, "WebKitWebProcess"); else its file name. The
/// file name comes from the executable, else the first argument, else the
/// kernel's name.
std::vector<ProcessMemory> nameProcesses(const std::vector<ProcessSeen>& processes,
                                         const std::vector<DesktopEntry>& entries);

}  // namespace talverine::platform
