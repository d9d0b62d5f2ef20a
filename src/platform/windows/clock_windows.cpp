/*
 * Converts Unix seconds to local calendar time on Windows, together with its offset from UTC in
 * seconds.
 */
#include "platform/clock.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

int64_t ticks(const SYSTEMTIME& s) {
  FILETIME f{};
  SystemTimeToFileTime(&s, &f);
  return static_cast<int64_t>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
}

}  // namespace

// The time zone's rules of that date, summer time included.
LocalDateTime localDateTime(int64_t unixSeconds) {
  // FILETIME counts 100-nanosecond units from 1601, so the seconds are shifted by the 1601 to 1970
  // gap and then multiplied by 10000000.
  const uint64_t t = static_cast<uint64_t>(unixSeconds + 11644473600LL) * 10000000ULL;
  const FILETIME utcFile{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
  SYSTEMTIME utc{}, local{};
  FileTimeToSystemTime(&utcFile, &utc);
  // When the conversion fails, UTC stands in and the offset comes out as 0.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  // For example, local 14:00 against UTC 12:00 gives an offset of 7200.
  const int offset = static_cast<int>((ticks(local) - ticks(utc)) / 10000000LL);
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, offset};
}

}  // namespace talverine::platform
