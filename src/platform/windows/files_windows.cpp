#include "core/text.h"
#include "platform/dir_walk.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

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

std::string joinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (out.back() != '\\' && out.back() != '/') out += '\\';
  out += b;
  return out;
}

// Folders in the user's profile inherit its permissions: the user, the
// system and the administrators, nobody else.
std::string makeDirs(const std::string& path) {
  if (path.empty()) return "chemin vide";
  const size_t root = pathRootLength(path);
  size_t pos = root;
  for (;;) {
    pos = path.find_first_of("\\/", pos + 1);
    const std::string partial = path.substr(0, pos);
    if (partial.size() > root) {
      const std::wstring w = win::widePath(partial);
      if (!CreateDirectoryW(w.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return partial + ": " + win::lastErrorText();
      }
    }
    if (pos == std::string::npos) break;
  }
  if (!isFolder(win::widePath(path))) return path + ": n’est pas un dossier";
  return {};
}

std::string writeFileWhole(const std::string& path, std::string_view data) {
  unsigned char salt[6];
  if (!randomBytes(salt, sizeof salt)) return "source aléatoire indisponible";
  const std::string temp = path + ".tmp-" + hexLower({reinterpret_cast<const char*>(salt), sizeof salt});
  const std::wstring wideTemp = win::widePath(temp);
  Handle file{CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.ok()) return temp + ": " + win::lastErrorText();
  std::string err = writeAll(file.h, data);
  if (err.empty() && !FlushFileBuffers(file.h)) err = win::lastErrorText();
  if (!file.close() && err.empty()) err = win::lastErrorText();
  if (err.empty() && !MoveFileExW(wideTemp.c_str(), win::widePath(path).c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    err = win::lastErrorText();
  }
  if (!err.empty()) {
    DeleteFileW(wideTemp.c_str());
    return path + ": " + err;
  }
  return {};
}

std::string appendToFile(const std::string& path, std::string_view text) {
  Handle file{CreateFileW(win::widePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.ok()) return win::lastErrorText();
  return writeAll(file.h, text);
}

std::optional<std::string> readFileText(const std::string& path) {
  Handle file{CreateFileW(win::widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.ok()) return std::nullopt;
  std::string out;
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.h, buffer, sizeof buffer, &n, nullptr)) return std::nullopt;
    if (n == 0) break;
    out.append(buffer, n);
  }
  return out;
}

}  // namespace talverine::platform
