/*
 * Tests the RFC 3339 writers and parser in chosen time zones. rfc3339Seconds drops the fraction
 * and writes the local offset, or Z at offset zero. rfc3339Nanos also writes the fraction, without
 * trailing zeros. parseRfc3339 turns such text back into a TimePoint. The TimeZone fixture sets TZ
 * and calls tzset so local-time conversion sees the change, and its TearDown unsets TZ.
 */
#include "core/time_format.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

namespace talverine {
namespace {

// Runs the tests in a fixed zone, restoring the caller's afterwards.
class TimeZone : public ::testing::Test {
 protected:
  void use(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
};

TimePoint at(int64_t seconds, int64_t nanos = 0) {
  // Seconds are scaled to nanoseconds in int64; 1'700'000'000 s is 1.7e18 ns, below the int64
  // limit of about 9.22e18.
  return TimePoint(std::chrono::nanoseconds(seconds * 1'000'000'000 + nanos));
}

TEST_F(TimeZone, SecondsFormUsesZAtOffsetZero) {
  use("UTC");
  // 999'999'999 ns is truncated rather than rounded, so the seconds field stays at :20.
  EXPECT_EQ(rfc3339Seconds(at(1'700'000'000, 999'999'999)), "2023-11-14T22:13:20Z");
}

TEST_F(TimeZone, LocalOffsetIsWrittenWithSign) {
  use("Europe/Paris");
  // The same instant shown in local time: +01:00 in November, +02:00 in July, and a half-hour
  // offset written as -03:30.
  EXPECT_EQ(rfc3339Seconds(at(1'700'000'000)), "2023-11-14T23:13:20+01:00");
  EXPECT_EQ(rfc3339Seconds(at(1'690'000'000)), "2023-07-22T06:26:40+02:00");
  use("America/St_Johns");
  EXPECT_EQ(rfc3339Seconds(at(1'700'000'000)), "2023-11-14T18:43:20-03:30");
}

TEST_F(TimeZone, NanosecondFormDropsTrailingZeros) {
  use("UTC");
  const std::vector<std::pair<int64_t, std::string>> cases{
      {0, "2023-11-14T22:13:20Z"},
      {500'000'000, "2023-11-14T22:13:20.5Z"},
      {123'456'789, "2023-11-14T22:13:20.123456789Z"},
      {120'000, "2023-11-14T22:13:20.00012Z"},
  };
  // 120'000 ns is .000120000 s; dropping the trailing zeros leaves .00012 and keeps the leading
  // ones.
  for (const auto& [nanos, text] : cases) EXPECT_EQ(rfc3339Nanos(at(1'700'000'000, nanos)), text);
}

TEST(ParseRfc3339, ReadsWhatIsWrittenAndRefusesTheRest) {
  EXPECT_EQ(parseRfc3339("2023-11-14T22:13:20Z"), at(1'700'000'000));
  // The offset is removed when parsing: 23:13:20.5 at +01:00 is 22:13:20.5 at offset zero.
  EXPECT_EQ(parseRfc3339("2023-11-14T23:13:20.5+01:00"), at(1'700'000'000, 500'000'000));
  EXPECT_EQ(parseRfc3339("2023-11-14T18:43:20.123456789-03:30"), at(1'700'000'000, 123'456'789));
  for (const char* bad :
       {"", "hier", "2023-11-14", "2023-11-14T22:13:20", "2023-02-30T00:00:00Z", "2023-11-14T24:00:00Z",
        "2023-11-14T22:13:20.Z", "2023-11-14T22:13:20Zx", "2023-11-14 22:13:20Z", "2023-11-14T22:13:20+1:00",
        "9999-12-31T23:59:59Z", "0001-01-01T00:00:00Z"}) {
    // Refused: no time or no zone, an impossible date, hour 24, an empty fraction, trailing
    // characters, a space instead of T, a one-digit offset hour, and years at both far ends of the
    // calendar.
    EXPECT_FALSE(parseRfc3339(bad)) << bad;
  }
}

}  // namespace
}  // namespace talverine
