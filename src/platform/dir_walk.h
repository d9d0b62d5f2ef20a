#pragma once
// What a walk through the user's folders needs from the file system: the path
// rules of this platform, folder listings with entry kinds, file details.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talverine::platform {

/// The separator written between path elements ('/' or '\\').
char pathSeparator();
/// Whether the file system ignores letter case in names, so that two paths
/// differing only in case name the same file.
bool pathCaseInsensitive();
/// Length of the root at the start of a path written with pathSeparator() ("/"
/// here, "C:\\" or "\\\\server\\share\\" on Windows); 0 for a relative path.
size_t pathRootLength(std::string_view path);

struct FolderEntry {
  std::string name;
  bool folder = false;  // a real folder; a link to a folder is not one
  bool link = false;    // a symbolic link (or junction), whatever it points to
};

// Links on Windows are every name-surrogate reparse point: symbolic links and
// junctions (mount points) alike. The Windows backend lists a junction as a
// link and not as a folder, though it carries the directory attribute, and
// resolvedPath follows junctions as it follows symbolic links.

/// The entries of a folder, in no particular order, without "." and "..";
/// nothing when the folder cannot be listed.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& path);

struct FileDetails {
  bool folder = false;
  int64_t modifiedUnixSeconds = 0;
};

/// Details of what the path names, links followed; nothing when they cannot be
/// read (missing, vanished, a link to nowhere, no permission).
std::optional<FileDetails> fileDetails(const std::string& path);

/// The absolute path of what `path` names with every link along it followed,
/// written as this system writes paths, without "." or ".." elements; nothing when
/// there is nothing there (missing, a link to nowhere, a loop, no permission).
/// Windows: the final path of a handle opened with FILE_FLAG_BACKUP_SEMANTICS
/// and reparse points followed (GetFinalPathNameByHandleW, FILE_NAME_NORMALIZED
/// | VOLUME_NAME_DOS), without its "\\?\" prefix ("\\?\UNC\" becomes "\\").
std::optional<std::string> resolvedPath(const std::string& path);

}  // namespace talverine::platform
