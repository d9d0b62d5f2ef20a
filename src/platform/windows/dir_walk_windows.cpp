#include "platform/dir_walk.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

// Links the walk must not follow. Other reparse points, such as OneDrive's
// files and folders kept in the cloud, are ordinary entries to the user.
bool isLink(const WIN32_FIND_DATAW& d) {
  return (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (d.dwReserved0 == IO_REPARSE_TAG_SYMLINK || d.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

}  // namespace

char pathSeparator() {
  return '\\';
}

bool pathCaseInsensitive() {
  return true;
}

size_t pathRootLength(std::string_view path) {
  const auto isSep = [](char c) { return c == '\\' || c == '/'; };
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // "\\?\" and "\\.\" (device paths) carry a root after them: "C:\" or "UNC\server\share\".
  size_t prefix = 0;
  if (path.size() >= 4 && isSep(path[0]) && isSep(path[1]) && (path[2] == '?' || path[2] == '.') && isSep(path[3])) {
    prefix = 4;
    const std::string_view rest = path.substr(4);
    if (rest.size() >= 4 && (rest.substr(0, 3) == "UNC" || rest.substr(0, 3) == "unc") && isSep(rest[3])) {
      prefix = 8;
    } else if (rest.size() >= 2 && isLetter(rest[0]) && rest[1] == ':') {
      return 4 + (rest.size() >= 3 && isSep(rest[2]) ? 3 : 2);
    } else {
      // A volume or device name: the root runs to the next separator.
      const size_t end = rest.find_first_of("\\/");
      return end == std::string_view::npos ? path.size() : 4 + end + 1;
    }
  } else if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') {
    return path.size() >= 3 && isSep(path[2]) ? 3 : 2;
  } else if (path.size() >= 2 && isSep(path[0]) && isSep(path[1])) {
    prefix = 2;
  } else {
    return !path.empty() && isSep(path[0]) ? 1 : 0;
  }
  // "\\server\share\": both names, and the separator after the share.
  const size_t server = path.find_first_of("\\/", prefix);
  if (server == std::string_view::npos) return path.size();
  const size_t share = path.find_first_of("\\/", server + 1);
  return share == std::string_view::npos ? path.size() : share + 1;
}

std::optional<std::vector<FolderEntry>> listFolder(const std::string& path) {
  std::wstring pattern = win::widePath(path);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW d{};
  const HANDLE find =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<FolderEntry> entries;
  do {
    const std::wstring_view name = d.cFileName;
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
  if (!(a.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return FileDetails{(a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, win::unixSeconds(a.ftLastWriteTime)};
  }
  // A link: what it points to, read through a handle opened on the target.
  const HANDLE h = CreateFileW(widePath.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL read = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!read) return std::nullopt;
  return FileDetails{(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, win::unixSeconds(info.ftLastWriteTime)};
}

}  // namespace talverine::platform
