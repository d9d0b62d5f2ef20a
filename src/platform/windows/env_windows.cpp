#include "platform/env.h"
#include "platform/windows/win32.h"

namespace talverine::platform {

// The wide-character environment: the narrow one of the C library is in the
// ANSI code page, which cannot hold every accented name.
std::optional<std::string> envVar(std::string_view name) {
  const std::wstring wideName = win::wide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < value.size()) {
      value.resize(n);
      return win::utf8(value);
    }
    value.resize(n);
  }
}

std::string envOrEmpty(std::string_view name) {
  return envVar(name).value_or("");
}

std::string userHome() {
  return envOrEmpty("USERPROFILE");
}

}  // namespace talverine::platform
