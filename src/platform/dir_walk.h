#pragma once
// What a walk through the user's folders needs from the file system: how this
// system writes paths, folder listings with entry kinds, file details.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talverine::platform {

/// The two ways systems write paths; the rules of each (separator, roots,
/// letter case) are in core/file_paths.h.
enum class PathStyle {
  posix,    // "/home/marie/x.txt", letter case significant
  windows,  // "C:\\Users\\Marie\\x.txt", "\\\\server\\share\\x.txt", letter case ignored
};

/// The style of this system's paths.
PathStyle nativePathStyle();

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
