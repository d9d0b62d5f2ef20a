/*
 * Windows file operations on wide-character paths made by win::widePath: creating folder chains,
 * replacing a whole file through a temporary sibling, appending, removing, renaming and bounded
 * reads. A local Handle closes its file on every return path. writeAll splits large writes so that
 * each WriteFile call fits in a DWORD. writeFileWhole writes, flushes and closes the temporary
 * before moving it over the target, so the target changes only after the data was written and
 * flushed. removeWriteLeftovers clears the temporaries that an interrupted write left behind.
 */
#include <algorithm>

#include "platform/files.h"
#include "platform/temp_siblings.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

// Owns one Win32 file handle. close() lets the caller see the CloseHandle result, and after it the
// destructor has nothing left to close.
struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
  bool close() {
    const BOOL closed = CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    return closed != 0;
  }
};

std::string writeAll(HANDLE h, std::string_view data) {
  while (!data.empty()) {
    // Each call writes at most 2^30 bytes, so a 3 GiB view goes out as three 1 GiB calls. A short
    // write leaves the rest in data for the next round.
    const DWORD chunk = data.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(data.size());
    DWORD written = 0;
    if (!WriteFile(h, data.data(), chunk, &written, nullptr)) return win::lastErrorText();
    data.remove_prefix(written);
  }
  return {};
}

bool isFolder(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// An empty first part yields b alone. A backslash is added only when a does not already end in a
// separator, so "C:\x\" and "y" give "C:\x\y".
std::string joinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (out.back() != '\\' && out.back() != '/') out += '\\';
  out += b;
  return out;
}

// Folders in the user's profile inherit its permissions: the user, the
// system and the administrators, nobody else. Every leading part is tried,
// roots ("C:", "\\\\server\\share") included, since only the last one
// must end as a folder.
Status makeDirs(const std::string& path) {
  if (path.empty()) return Error{"chemin vide"};
  std::string lastError;
  size_t pos = 0;
  for (;;) {
    // Starting the search at pos + 1 skips a leading separator. For "C:\a\b" the parts tried are
    // "C:", "C:\a" and then the whole path, when find returns npos and substr takes everything.
    pos = path.find_first_of("\\/", pos + 1);
    const std::string partial = path.substr(0, pos);
    // Failures are remembered, not returned, because a root or a part without access may refuse
    // creation while the folders beyond it already exist. Only the last failure's text is kept.
    if (!CreateDirectoryW(win::widePath(partial).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      lastError = partial + ": " + win::lastErrorText();
    }
    if (pos == std::string::npos) break;
  }
  // Success depends only on whether the final path is a folder. The remembered error is reported
  // only when it is not.
  if (isFolder(win::widePath(path))) return {};
  return Error{lastError.empty() ? path + ": n’est pas un dossier" : lastError};
}

Status writeFileWhole(const std::string& path, std::string_view data) {
  const Expected<std::string> tempName = temp_siblings::newName(path);
  if (!tempName) return Error{tempName.error()};
  const std::string& temp = *tempName;
  const std::wstring wideTemp = win::widePath(temp);
  // CREATE_NEW makes the call fail on an existing file of that name instead of overwriting it. The
  // zero share mode keeps others from opening the temporary while it is written.
  Handle file{CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.ok()) return Error{temp + ": " + win::lastErrorText()};
  std::string err = writeAll(file.h, data);
  // Each later step runs only while err is still empty, so the first failure's text is the one
  // reported. The handle is closed before the move, so the move never runs on an open handle.
  if (err.empty() && !FlushFileBuffers(file.h)) err = win::lastErrorText();
  if (!file.close() && err.empty()) err = win::lastErrorText();
  if (err.empty() &&
      !MoveFileExW(wideTemp.c_str(), win::widePath(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    err = win::lastErrorText();
  }
  // On any failure the temporary is deleted and the error names the target path.
  if (!err.empty()) {
    DeleteFileW(wideTemp.c_str());
    return Error{path + ": " + err};
  }
  return {};
}

// A path without a separator is looked for in the current folder ".". Otherwise the folder part
// keeps its trailing separator.
void removeWriteLeftovers(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return temp_siblings::removeAll(".", path);
  temp_siblings::removeAll(path.substr(0, slash + 1), std::string_view(path).substr(slash + 1));
}

Status appendToFile(const std::string& path, std::string_view text) {
  // With FILE_APPEND_DATA as the only access, each write goes to the current end of the file.
  // OPEN_ALWAYS creates a missing file, and the share flags let other readers and writers keep it
  // open meanwhile.
  Handle file{CreateFileW(win::widePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.ok()) return Error{win::lastErrorText()};
  if (std::string err = writeAll(file.h, text); !err.empty()) return Error{err};
  return {};
}

// A file or folder that is already gone counts as removed.
Status removeFile(const std::string& path) {
  if (!DeleteFileW(win::widePath(path).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
      GetLastError() != ERROR_PATH_NOT_FOUND) {
    return Error{path + ": " + win::lastErrorText()};
  }
  return {};
}

Status renameFile(const std::string& from, const std::string& to) {
  if (!MoveFileExW(win::widePath(from).c_str(), win::widePath(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Error{to + ": " + win::lastErrorText()};
  }
  return {};
}

// Up to `limit` bytes from the start of a file.
std::optional<std::string> readUpTo(const std::string& path, size_t limit) {
  Handle file{CreateFileW(win::widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.ok()) return std::nullopt;
  std::string out;
  char buffer[65536];
  // Each call reads at most 64 KiB and never asks for more than limit allows, so the result holds
  // at most limit bytes. A zero-byte read means end of file.
  while (out.size() < limit) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(sizeof buffer, limit - out.size()));
    if (!ReadFile(file.h, buffer, want, &n, nullptr)) return std::nullopt;
    if (n == 0) break;
    out.append(buffer, n);
  }
  return out;
}

std::optional<std::string> readFileText(const std::string& path) {
  // max_size() acts as no limit, so reading stops only at end of file.
  return readUpTo(path, std::string().max_size());
}

std::optional<std::string> readFileStart(const std::string& path, size_t n) {
  return readUpTo(path, n);
}

}  // namespace talverine::platform
