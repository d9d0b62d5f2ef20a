/*
 * Reads the memory load and physical memory, the free space of drive C: and the cumulative
 * processor times. Each reading comes from a kernel32 function that is bound by name on its first
 * call and cached in a function-local static. A missing function gives the fixed kMissing error,
 * and a failed call gives the system's text for the thread's last error.
 */
#include "platform/system_stats.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

constexpr const char* kMissing = "fonction système indisponible";
static_assert(sizeof(MEMORYSTATUSEX) == 64);

// Joins the two 32-bit halves of a FILETIME into one 64-bit tick count: high 1 and low 5 give
// 4294967301.
uint64_t ticks(const FILETIME& t) {
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

Expected<MemoryStatus> memoryStatus() {
  using Fn = BOOL(WINAPI*)(MEMORYSTATUSEX*);
  static const auto fn = win::bound<Fn>(L"kernel32.dll", "GlobalMemoryStatusEx");
  if (!fn) return Error{kMissing};
  MEMORYSTATUSEX m{};
  m.dwLength = sizeof m;
  if (!fn(&m)) return Error{win::lastErrorText()};
  return MemoryStatus{static_cast<uint32_t>(m.dwMemoryLoad), m.ullTotalPhys, m.ullAvailPhys};
}

Expected<DiskSpace> diskSpace() {
  using Fn = BOOL(WINAPI*)(const wchar_t*, ULARGE_INTEGER*, ULARGE_INTEGER*, ULARGE_INTEGER*);
  static const auto fn = win::bound<Fn>(L"kernel32.dll", "GetDiskFreeSpaceExW");
  if (!fn) return Error{kMissing};
  ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
  if (!fn(L"C:\\", &freeToCaller, &total, &totalFree)) return Error{win::lastErrorText()};
  // freeToCaller is the space this account may still use, which can be less than totalFree under
  // quotas.
  return DiskSpace{freeToCaller.QuadPart, total.QuadPart, "C:"};
}

Expected<SystemTimes> systemTimes() {
  using Fn = BOOL(WINAPI*)(FILETIME*, FILETIME*, FILETIME*);
  static const auto fn = win::bound<Fn>(L"kernel32.dll", "GetSystemTimes");
  if (!fn) return Error{kMissing};
  FILETIME idle{}, kernel{}, user{};
  if (!fn(&idle, &kernel, &user)) return Error{win::lastErrorText()};
  return SystemTimes{ticks(idle), ticks(kernel), ticks(user)};
}

}  // namespace talverine::platform
