// The temporary folder of a test, on Windows: under the user's temporary
// folder, its name in UTF-8 like every path of the program.
#include <windows.h>

#include <filesystem>

#include "platform/files.h"
#include "temp_dir.h"

namespace talverine::testing {
namespace fs = std::filesystem;

namespace {

// Asks for the UTF-16 length first and then fills a string of that size. Lengths are passed
// explicitly, so no terminating NUL is copied, and empty input gives an empty string.
std::wstring wide(const std::string& s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// The same two-pass conversion, from UTF-16 back to UTF-8.
std::string utf8(const std::wstring& s) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

// The name joins the process id, the tick count and an attempt number. CreateDirectoryW fails on a
// name already taken, which moves the loop on to the next attempt. After the 102nd failure
// (attempt 101) the test process aborts.
TempDir::TempDir() {
  wchar_t base[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, base);
  // The length returned by GetTempPathW leaves out the NUL. The path already ends in a backslash,
  // so the name is appended directly.
  std::wstring root(base, n);
  for (unsigned attempt = 0;; ++attempt) {
    const std::wstring candidate = root + L"talverine-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = utf8(candidate);
      return;
    }
    if (attempt > 100) std::abort();
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing out of the destructor. The path goes back
  // to UTF-16 so that accented names are found.
  fs::remove_all(fs::path(wide(path_)), ec);
}

void TempDir::write(const std::string& rel, const std::string& content) const {
  // Aborting makes a test whose setup file could not be written stop at once instead of failing
  // later for an unclear reason.
  if (!platform::writeFileWhole(*this / rel, content).ok()) std::abort();
}

std::string TempDir::read(const std::string& rel) const {
  // A missing or unreadable file reads as empty text.
  return platform::readFileText(*this / rel).value_or("");
}

bool TempDir::exists(const std::string& rel) const {
  // Any attributes mean something exists there, whether a file or a folder.
  return GetFileAttributesW(wide(*this / rel).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace talverine::testing
