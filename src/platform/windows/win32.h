#pragma once
// What every file of the Windows backend shares: text crosses the Win32
// boundary as UTF-16 and is UTF-8 everywhere else; system functions bound by
// name are loaded once, from the system folder only.

#include <windows.h>

#include <string>
#include <string_view>

namespace talverine::platform::win {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);
/// A path for the wide-character file functions; beyond the classic length
/// limit an absolute path gets the "\\?\" prefix, which lifts it.
std::wstring widePath(std::string_view utf8Path);
/// The system's own description of an error code, as UTF-8.
std::string errorText(DWORD code);
/// The error of the last call of this thread that failed.
std::string lastErrorText();

/// A function of a Windows system library, looked up by name: the library is
/// loaded on first use, from the system folder, and kept for the life of the
/// process. Null when the library or the function is missing.
FARPROC systemFunction(const wchar_t* library, const char* name);

template <typename F>
F bound(const wchar_t* library, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(systemFunction(library, name)));
}

/// Seconds since 1970 UTC of a file time.
int64_t unixSeconds(const FILETIME& t);

}  // namespace talverine::platform::win
