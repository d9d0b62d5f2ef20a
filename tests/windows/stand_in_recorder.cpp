// Stand-in for a program the Windows program starts (the browser's window,
// the installer of a newer version). It records the folder it was started in
// and then its arguments, one per line in UTF-8, in the file named after its
// own (msedge.exe.log, say) in the folder named by TALVERINE_TEST_RECORD_DIR,
// and ends at once with status 0. The record is written whole under another
// name and then renamed, so a reader never sees half of it.
// clang-format off
#include <windows.h>  // first: the header below builds on it
// clang-format on
#include <shellapi.h>

#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain() {
  wchar_t dir[MAX_PATH];
  const DWORD dirLength = GetEnvironmentVariableW(L"TALVERINE_TEST_RECORD_DIR", dir, MAX_PATH);
  if (dirLength == 0 || dirLength >= MAX_PATH) return 2;
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring selfPath = self;
  const std::wstring name = selfPath.substr(selfPath.find_last_of(L"\\/") + 1);
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);

  std::string text = utf8(cwd) + "\n";
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; i < argc; ++i) text += utf8(argv[i]) + "\n";
  LocalFree(argv);

  const std::wstring record = std::wstring(dir, dirLength) + L"\\" + name + L".log";
  const std::wstring part = record + L".part";
  const HANDLE file =
      CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || !MoveFileExW(part.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING)) return 2;
  return 0;
}
