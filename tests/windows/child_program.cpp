// A small console program the Windows tests start in place of real ones. Its
// arguments are steps, done in order:
//   out:TEXT      writes TEXT and a line feed to standard output
//   err:TEXT      the same on standard error
//   sleep:MS      waits
//   close-output  closes both output streams
//   grandchild    starts itself with "sleep:30000", sharing its output
//   echo-args     writes every argument after this one, one per line, in
//                 UTF-8, each between < and >
//   exit:N        ends with status N
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

void startGrandchild() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" sleep:30000";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  SetHandleInformation(startup.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  if (CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string step = utf8(argv[i]);
    if (step.rfind("out:", 0) == 0) {
      std::printf("%s\n", step.substr(4).c_str());
      std::fflush(stdout);
    } else if (step.rfind("err:", 0) == 0) {
      std::fprintf(stderr, "%s\n", step.substr(4).c_str());
      std::fflush(stderr);
    } else if (step.rfind("sleep:", 0) == 0) {
      Sleep(static_cast<DWORD>(std::stoul(step.substr(6))));
    } else if (step == "close-output") {
      std::fclose(stdout);
      std::fclose(stderr);
      CloseHandle(GetStdHandle(STD_OUTPUT_HANDLE));
      CloseHandle(GetStdHandle(STD_ERROR_HANDLE));
    } else if (step == "grandchild") {
      startGrandchild();
    } else if (step == "echo-args") {
      for (++i; i < argc; ++i) std::printf("<%s>\n", utf8(argv[i]).c_str());
      std::fflush(stdout);
    } else if (step.rfind("exit:", 0) == 0) {
      return std::stoi(step.substr(5));
    }
  }
  return 0;
}
