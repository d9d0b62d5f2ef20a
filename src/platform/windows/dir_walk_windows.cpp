/*
 * Lists folders and reads file details on Windows without treating symbolic links or junctions as
 * folders. listFolder enumerates with FindFirstFileExW and uses isLink to mark each entry, so a
 * linked folder is never reported as a folder to descend into. fileDetails and resolvedPath open
 * links with backup semantics, which also opens folders, so that a link reports its target's kind,
 * time and final path.
 */
#include "platform/dir_walk.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

// Links the walk must not follow. Other reparse points, such as OneDrive's
// files and folders kept in the cloud, are ordinary entries to the user.
bool isLink(const WIN32_FIND_DATAW& d) {
  // For a reparse point, dwReserved0 holds the reparse tag; only symbolic links and junctions
  // (mount points) count as links.
  return (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (d.dwReserved0 == IO_REPARSE_TAG_SYMLINK || d.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

}  // namespace

PathStyle nativePathStyle() {
  return PathStyle::windows;
}

std::optional<std::vector<FolderEntry>> listFolder(const std::string& path) {
  std::wstring pattern = win::widePath(path);
  // A separator is added only when one is missing: "C:\a" becomes "C:\a\*", while "C:\" becomes
  // "C:\*".
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW d{};
  const HANDLE find =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // Any failure to start the search, whatever its cause, reads as no listing.
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<FolderEntry> entries;
  do {
    const std::wstring_view name = d.cFileName;
    // A continue inside a do-while jumps to its condition, so FindNextFileW still advances past
    // these two entries.
    if (name == L"." || name == L"..") continue;
    const bool link = isLink(d);
    entries.push_back({win::utf8(name), (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !link, link});
  } while (FindNextFileW(find, &d));
  FindClose(find);
  return entries;
}

std::optional<FileDetails> fileDetails(const std::string& path) {
  const std::wstring widePath = win::widePath(path);
  WIN32_FILE_ATTRIBUTE_DATA a{};
  if (!GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
  // A plain entry's attributes already describe it; only reparse points need the handle opened
  // below.
  if (!(a.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return FileDetails{(a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, win::unixSeconds(a.ftLastWriteTime)};
  }
  // A link: what it points to, read through a handle opened on the target.
  const HANDLE h =
      CreateFileW(widePath.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL read = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!read) return std::nullopt;
  return FileDetails{(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, win::unixSeconds(info.ftLastWriteTime)};
}

std::optional<std::string> resolvedPath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  const HANDLE h = CreateFileW(win::widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  // The first call uses MAX_PATH. When that is too short, the call returns the size it needs,
  // including the terminator, so the buffer grows and the call is repeated.
  std::wstring finalPath(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, finalPath.data(), static_cast<DWORD>(finalPath.size()), FILE_NAME_NORMALIZED);
  if (n >= finalPath.size()) {
    finalPath.resize(n);
    n = GetFinalPathNameByHandleW(h, finalPath.data(), static_cast<DWORD>(finalPath.size()), FILE_NAME_NORMALIZED);
  }
  CloseHandle(h);
  // Zero means failure, and a count not below the buffer size means the path still did not fit.
  if (n == 0 || n >= finalPath.size()) return std::nullopt;
  finalPath.resize(n);
  std::wstring_view out = finalPath;
  if (out.starts_with(L"\\\\?\\UNC\\")) return "\\\\" + win::utf8(out.substr(8));
  if (out.starts_with(L"\\\\?\\")) out.remove_prefix(4);
  return win::utf8(out);
}

}  // namespace talverine::platform
