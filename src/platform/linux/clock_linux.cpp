/*
 * Linux form of localDateTime: localtime_r fills a broken-down time in the machine's zone, and
 * tm_gmtoff supplies the offset east of UTC.
 */
#include <ctime>

#include "platform/clock.h"

namespace talverine::platform {

LocalDateTime localDateTime(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {
      tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(tm.tm_gmtoff)};
}

}  // namespace talverine::platform
