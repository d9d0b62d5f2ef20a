#pragma once
// The local calendar of the machine, for dates written in local time.

#include <cstdint>

namespace talverine::platform {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int offsetSeconds = 0;  // east of UTC
};

/// The local date and time of a moment given in seconds since 1970 UTC.
LocalDateTime localDateTime(int64_t unixSeconds);

}  // namespace talverine::platform
