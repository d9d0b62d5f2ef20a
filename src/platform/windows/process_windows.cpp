#include <algorithm>
#include <thread>
#include <utility>

#include "platform/command_line.h"
#include "platform/env.h"
#include "platform/process.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

constexpr size_t kMaxCapturedOutput = 1 << 20;

// Only program images start through CreateProcess: ".exe" and ".com", in any
// letter case.
bool hasProgramExtension(std::string_view path) {
  if (path.size() < 4 || path[path.size() - 4] != '.') return false;
  std::string extension;
  for (const char c : path.substr(path.size() - 3)) extension += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return extension == "exe" || extension == "com";
}

struct Handle {
  HANDLE h = nullptr;
  Handle() = default;
  explicit Handle(HANDLE handle) : h(handle) {}
  Handle(Handle&& other) noexcept : h(std::exchange(other.h, nullptr)) {}
  Handle& operator=(Handle&&) = delete;
  ~Handle() { reset(); }
  void reset(HANDLE next = nullptr) {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = next;
  }
};

// The handles a child may inherit, and nothing else: our sockets, above all
// the listening one, would otherwise stay open in it after we end.
struct InheritOnly {
  std::vector<unsigned char> storage;
  LPPROC_THREAD_ATTRIBUTE_LIST list = nullptr;
  std::vector<HANDLE> handles;

  explicit InheritOnly(std::vector<HANDLE> inherited) : handles(std::move(inherited)) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage.resize(size);
    list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                   handles.size() * sizeof(HANDLE), nullptr, nullptr)) {
      list = nullptr;
    }
  }
  ~InheritOnly() {
    if (list) DeleteProcThreadAttributeList(list);
  }
};

struct Started {
  Handle process;
  Handle thread;  // its first thread
  std::string error;
};

// Creates the process from the program's path (never searched for) and a
// command line quoted so that it splits back into exactly `args`.
Started create(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
               DWORD flags, STARTUPINFOEXW& startup, bool inherit) {
  std::wstring line = win::wide(windowsCommandLine(program, args));
  const std::wstring wideProgram = win::wide(program);
  const std::wstring wideDir = win::wide(workDir);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(wideProgram.c_str(), line.data(), nullptr, nullptr, inherit, flags | CREATE_UNICODE_ENVIRONMENT,
                      nullptr, workDir.empty() ? nullptr : wideDir.c_str(), &startup.StartupInfo, &info)) {
    Started failed;
    failed.error = win::lastErrorText();
    return failed;
  }
  Started started;
  started.process.reset(info.hProcess);
  started.thread.reset(info.hThread);
  return started;
}

// Detached: no console of ours, a process group of its own, nothing inherited.
Started spawnDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir) {
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup.StartupInfo;
  return create(program, args, workDir, DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, startup, false);
}

}  // namespace

Status startDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir) {
  if (std::string error = spawnDetached(program, args, workDir).error; !error.empty()) return Error{error};
  return {};
}

Expected<DetachedOutcome> startDetachedAndWait(const std::string& program, const std::vector<std::string>& args,
                                               std::chrono::milliseconds limit) {
  DetachedOutcome out;
  Started started = spawnDetached(program, args, {});
  if (!started.error.empty()) return Error{started.error};
  if (WaitForSingleObject(started.process.h, static_cast<DWORD>(std::max<int64_t>(limit.count(), 0))) ==
      WAIT_OBJECT_0) {
    DWORD code = 0;
    if (GetExitCodeProcess(started.process.h, &code)) out.exitCode = static_cast<int>(code);
  }
  return out;
}

Expected<RunOutcome> runHidden(const std::string& program, const std::vector<std::string>& args,
                               std::chrono::milliseconds limit) {
  RunOutcome out;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return Error{win::lastErrorText()};
  Handle reader(readEnd), writer(writeEnd);
  SetHandleInformation(reader.h, HANDLE_FLAG_INHERIT, 0);
  Handle input(
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
  // A job holds the program and everything it starts, so that the time limit
  // ends them all.
  Handle job(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  InheritOnly inherit({input.h, writer.h});
  if (!job.h || input.h == INVALID_HANDLE_VALUE || !inherit.list ||
      !SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    return Error{win::lastErrorText()};
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = input.h;
  startup.StartupInfo.hStdOutput = writer.h;
  startup.StartupInfo.hStdError = writer.h;
  startup.lpAttributeList = inherit.list;
  const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT;
  Started started = create(program, args, {}, flags, startup, true);
  writer.reset();
  if (!started.error.empty()) return Error{started.error};
  // Created suspended, so that it is in the job before it can start anything.
  if (!AssignProcessToJobObject(job.h, started.process.h)) {
    const std::string error = win::lastErrorText();
    TerminateProcess(started.process.h, 1);
    return Error{error};
  }
  ResumeThread(started.thread.h);

  // The output is read on a thread of its own; it ends once every program
  // holding the pipe has closed it or been ended.
  std::string output;
  std::thread drain([&output, r = reader.h] {
    char buffer[8192];
    DWORD n = 0;
    while (ReadFile(r, buffer, sizeof buffer, &n, nullptr) && n > 0) {
      if (output.size() < kMaxCapturedOutput) {
        output.append(buffer, std::min<size_t>(n, kMaxCapturedOutput - output.size()));
      }
    }
  });
  const auto left = [&] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<DWORD>(std::max<int64_t>(ms.count(), 0));
  };
  out.timedOut = WaitForSingleObject(started.process.h, left()) != WAIT_OBJECT_0;
  // Programs it started, which may still hold the output, get the rest of the
  // time, like the program itself.
  while (!out.timedOut) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job.h, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                   nullptr) ||
        accounting.ActiveProcesses == 0) {
      break;
    }
    if (left() == 0) {
      out.timedOut = true;
      break;
    }
    Sleep(20);
  }
  if (out.timedOut) TerminateJobObject(job.h, 1);
  WaitForSingleObject(started.process.h, INFINITE);
  // Every program of the job has ended, so every writer of the pipe is gone.
  drain.join();
  out.output = std::move(output);
  if (!out.timedOut) {
    DWORD code = 0;
    if (GetExitCodeProcess(started.process.h, &code)) out.exitCode = static_cast<int>(code);
  }
  return out;
}

bool isExecutableFile(const std::string& path) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributesW(win::widePath(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return hasProgramExtension(path);
}

std::string findOnPath(const std::string& name) {
  const std::string path = envOrEmpty("PATH");
  const std::string file = hasProgramExtension(name) ? name : name + ".exe";
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find(';', start);
    const std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty()) {
      const std::string candidate = dir + (dir.back() == '\\' ? "" : "\\") + file;
      if (isExecutableFile(candidate)) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// The system folder (System32) only: the folders of PATH are the session's,
// and any program of the session may add one.
std::string systemProgram(const std::string& name) {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  const std::string candidate =
      win::utf8(std::wstring_view(folder, n)) + "\\" + (hasProgramExtension(name) ? name : name + ".exe");
  return isExecutableFile(candidate) ? candidate : std::string();
}

int currentProcessId() {
  return static_cast<int>(GetCurrentProcessId());
}

}  // namespace talverine::platform
