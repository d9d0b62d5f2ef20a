#include "platform/system_stats.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

constexpr const char* kMissing = "fonction système indisponible";
static_assert(sizeof(MEMORYSTATUSEX) == 64);

uint64_t ticks(const FILETIME& t) {
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

MemoryStatus memoryStatus() {
  using Fn = BOOL(WINAPI*)(MEMORYSTATUSEX*);
  static const auto fn = win::bound<Fn>(L"kernel32.dll", "GlobalMemoryStatusEx");
  if (!fn) return {0, 0, 0, kMissing};
  MEMORYSTATUSEX m{};
  m.dwLength = sizeof m;
  if (!fn(&m)) return {0, 0, 0, win::lastErrorText()};
  return {static_cast<uint32_t>(m.dwMemoryLoad), m.ullTotalPhys, m.ullAvailPhys, {}};
}

DiskSpace diskSpace() {
  using Fn = BOOL(WINAPI*)(const wchar_t*, ULARGE_INTEGER*, ULARGE_INTEGER*, ULARGE_INTEGER*);
  static const auto fn = win::bound<Fn>(L"kernel32.dll", "GetDiskFreeSpaceExW");
  if (!fn) return {0, 0, kMissing};
  ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
  if (!fn(L"C:\\", &freeToCaller, &total, &totalFree)) return {0, 0, win::lastErrorText()};
  return {freeToCaller.QuadPart, total.QuadPart, {}};
}

SystemTimes systemTimes() {
  using Fn = BOOL(WINAPI*)(FILETIME*, FILETIME*, FILETIME*);
  static const auto fn = win::bound<Fn>(L"kernel32.dll", "GetSystemTimes");
  if (!fn) return {0, 0, 0, kMissing};
  FILETIME idle{}, kernel{}, user{};
  if (!fn(&idle, &kernel, &user)) return {0, 0, 0, win::lastErrorText()};
  return {ticks(idle), ticks(kernel), ticks(user), {}};
}

}  // namespace talverine::platform
