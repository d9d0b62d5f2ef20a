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

}  // namespace talverine::platform
