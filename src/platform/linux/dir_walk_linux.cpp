/*
 * Linux side of the folder walk: paths are POSIX, listings come from readdir with an fstatat
 * fallback for the entry kind, details come from stat with links followed, and realpath gives the
 * resolved path.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/dir_walk.h"

namespace talverine::platform {

PathStyle nativePathStyle() {
  return PathStyle::posix;
}

std::optional<std::vector<FolderEntry>> listFolder(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return std::nullopt;
  std::vector<FolderEntry> entries;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    unsigned char type = e->d_type;
    // Some file systems leave the kind out of the listing.
    if (type == DT_UNKNOWN) {
      struct stat st {};
      // AT_SYMLINK_NOFOLLOW reports a link as a link rather than as its target; when fstatat fails
      // the kind stays DT_UNKNOWN, so the entry is listed as neither folder nor link.
      if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
      }
    }
    entries.push_back(FolderEntry{e->d_name, type == DT_DIR, type == DT_LNK});
  }
  ::closedir(dir);
  return entries;
}

std::optional<FileDetails> fileDetails(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileDetails{S_ISDIR(st.st_mode), static_cast<int64_t>(st.st_mtim.tv_sec)};
}

std::optional<std::string> resolvedPath(const std::string& path) {
  if (path.find('\0') != std::string::npos) return std::nullopt;  // would name a shorter path
  // realpath with a null buffer allocates its answer, which the unique_ptr hands back to free on
  // every path out.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

}  // namespace talverine::platform
