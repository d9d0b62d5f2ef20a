// clang-format off
#include "platform/windows/win32.h"  // windows.h first: the headers below build on it
// clang-format on
#include <objbase.h>

#include <iostream>

#include "platform/shell.h"

namespace talverine::platform {

Status shellOpen(const std::string& target) {
  using Fn = HINSTANCE(WINAPI*)(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, INT);
  static const auto fn = win::bound<Fn>(L"shell32.dll", "ShellExecuteW");
  if (!fn) return Error{"ShellExecuteW indisponible"};
  // The shell's handlers may be COM objects: this thread joins an apartment
  // for the call, as the shell asks.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring wideTarget = win::wide(target);
  const auto result = reinterpret_cast<intptr_t>(fn(nullptr, L"open", wideTarget.c_str(), nullptr, nullptr, 1));
  if (SUCCEEDED(com)) CoUninitialize();
  if (result <= 32) return Error{"ouverture refusée par le shell (" + std::to_string(result) + ")"};
  return {};
}

void showMessage(const std::string& title, const std::string& text) {
  std::cerr << title << ": " << text << std::endl;
  using Fn = int(WINAPI*)(HWND, const wchar_t*, const wchar_t*, UINT);
  static const auto fn = win::bound<Fn>(L"user32.dll", "MessageBoxW");
  if (fn) fn(nullptr, win::wide(text).c_str(), win::wide(title).c_str(), 0x40);
}

// The three places of Microsoft Edge are the only application windows here.
std::vector<std::string> appModeBrowsers() {
  return {};
}

}  // namespace talverine::platform
