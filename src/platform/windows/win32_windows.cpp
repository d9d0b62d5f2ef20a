/*
 * Implements the shared Win32 helpers: UTF-8 and UTF-16 conversion, long-path prefixing,
 * error-message text, a process-wide cache of system libraries loaded by name, and FILETIME to
 * Unix seconds. Both conversions run in two passes, sizing and then filling. The library cache is
 * guarded by a mutex, so any thread may look up a function.
 */
#include <map>
#include <mutex>

#include "platform/windows/win32.h"

namespace talverine::platform::win {

std::wstring wide(std::string_view utf8Text) {
  // Empty input returns at once, so a zero length never reaches the conversion call.
  if (utf8Text.empty()) return {};
  // With a null buffer the call only reports the needed length, and the second call fills a string
  // of exactly that length.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), static_cast<int>(utf8Text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), static_cast<int>(utf8Text.size()), out.data(), n);
  return out;
}

std::string utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring widePath(std::string_view utf8Path) {
  std::wstring path = wide(utf8Path);
  // Paths shorter than MAX_PATH - 12, and paths already prefixed, are returned as they are.
  if (path.size() < MAX_PATH - 12 || path.starts_with(L"\\\\?\\")) return path;
  // A drive-absolute path such as "C:\x\..." becomes "\\?\C:\x\...".
  if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
  // A UNC path "\\server\share\x" becomes "\\?\UNC\server\share\x".
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  // Relative and other forms stay unprefixed whatever their length.
  return path;
}

std::string errorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n > 0 && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  // Trailing newlines, spaces and periods are stripped so the text can sit inside a sentence.
  while (!text.empty() &&
         (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  // When the system has no text, code 5 gives "erreur système 5".
  if (text.empty()) return "erreur système " + std::to_string(code);
  return utf8(text);
}

std::string lastErrorText() {
  return errorText(GetLastError());
}

FARPROC systemFunction(const wchar_t* library, const char* name) {
  static std::mutex mu;
  static std::map<std::wstring, HMODULE> loaded;
  HMODULE module = nullptr;
  {
    std::lock_guard lock(mu);
    // try_emplace inserts only on the first sight of a name, and a failed load stays stored as
    // null, so it is never retried.
    auto [it, added] = loaded.try_emplace(library, nullptr);
    // Only the system folder: a library of the same name beside the program
    // or in the working folder is never picked up.
    if (added) it->second = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    module = it->second;
  }
  // The symbol lookup runs outside the lock, because the module, once stored, is never unloaded or
  // replaced.
  return module ? GetProcAddress(module, name) : nullptr;
}

int64_t unixSeconds(const FILETIME& t) {
  const uint64_t ticks = (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  // 100-nanosecond ticks since 1601-01-01.
  return static_cast<int64_t>(ticks / 10000000ULL) - 11644473600LL;
}

}  // namespace talverine::platform::win
