// clang-format off
#include "platform/windows/win32.h"  // windows.h first: the headers below build on it
// clang-format on
#include <psapi.h>
#include <tlhelp32.h>

#include "platform/process_list.h"

namespace talverine::platform {
namespace {

// Windows constants written as numbers, because the calls go through functions bound at run time.
// The second one is PROCESS_QUERY_LIMITED_INFORMATION together with PROCESS_VM_READ.
constexpr DWORD kSnapshotProcesses = 2;  // TH32CS_SNAPPROCESS
constexpr DWORD kQueryLimitedAndReadMemory = 0x1010;
// The records' published sizes on 64-bit Windows.
static_assert(sizeof(PROCESSENTRY32W) == 568);
// These checks stop the build if the record layouts differ from the sizes the bound functions are
// handed.
static_assert(sizeof(PROCESS_MEMORY_COUNTERS) == 72);

// Each function is looked up by name when the static instance is first built. complete() tells
// whether all six were found.
struct Kernel32 {
  using Snapshot = HANDLE(WINAPI*)(DWORD, DWORD);
  using Walk = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32W*);
  using Open = HANDLE(WINAPI*)(DWORD, BOOL, DWORD);
  using Close = BOOL(WINAPI*)(HANDLE);
  using Counters = BOOL(WINAPI*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);

  Snapshot snapshot = win::bound<Snapshot>(L"kernel32.dll", "CreateToolhelp32Snapshot");
  Walk first = win::bound<Walk>(L"kernel32.dll", "Process32FirstW");
  Walk next = win::bound<Walk>(L"kernel32.dll", "Process32NextW");
  Open open = win::bound<Open>(L"kernel32.dll", "OpenProcess");
  Close close = win::bound<Close>(L"kernel32.dll", "CloseHandle");
  Counters counters = win::bound<Counters>(L"psapi.dll", "GetProcessMemoryInfo");

  bool complete() const { return snapshot && first && next && open && close && counters; }
};

// The working set of one process, 0 when it may not be opened or measured
// (protected and system processes).
uint64_t workingSet(const Kernel32& k, DWORD pid) {
  const HANDLE process = k.open(kQueryLimitedAndReadMemory, FALSE, pid);
  if (!process) return 0;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  const BOOL read = k.counters(process, &counters, sizeof counters);
  k.close(process);
  return read ? counters.WorkingSetSize : 0;
}

}  // namespace

// Lists the name and working set of each process that could be opened and measured, leaving out
// those that give 0. A missing function or a failed snapshot yields an empty list.
std::vector<ProcessMemory> processList() {
  static const Kernel32 k;
  std::vector<ProcessMemory> out;
  if (!k.complete()) return out;
  const HANDLE snapshot = k.snapshot(kSnapshotProcesses, 0);
  if (!snapshot || snapshot == INVALID_HANDLE_VALUE) return out;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = k.first(snapshot, &entry); more; more = k.next(snapshot, &entry)) {
    const uint64_t bytes = workingSet(k, entry.th32ProcessID);
    if (bytes == 0) continue;
    // szExeFile is read up to its first null or MAX_PATH characters, whichever comes first.
    const std::wstring_view name(entry.szExeFile, wcsnlen(entry.szExeFile, MAX_PATH));
    out.push_back({win::utf8(name), bytes});
  }
  k.close(snapshot);
  return out;
}

}  // namespace talverine::platform
