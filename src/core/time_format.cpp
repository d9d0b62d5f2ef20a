/*
 * Formats time points as RFC 3339 text in local time, and parses such text back to a time point
 * counted from the Unix epoch. Formatting splits nanoseconds into whole seconds and a fraction,
 * asks the platform for the local calendar fields and offset, then appends the offset. Parsing
 * checks every field, converts the date to days since 1970, and subtracts the offset.
 */
#include "core/time_format.h"

#include <cstdio>

#include "platform/clock.h"

namespace talverine {
namespace {

std::string offsetText(int offsetSeconds) {
  if (offsetSeconds == 0) return "Z";
  const char sign = offsetSeconds < 0 ? '-' : '+';
  const int abs = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  char buf[16];
  // An offset of -19800 seconds gives "-05:30": 5 hours, then 330 minutes mod 60 gives 30.
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, abs / 3600, (abs / 60) % 60);
  return buf;
}

std::string format(TimePoint t, bool withFraction) {
  const auto ns = t.time_since_epoch().count();
  int64_t seconds = ns / 1'000'000'000;
  int64_t fraction = ns % 1'000'000'000;
  // Division truncates toward zero, so before 1970 the remainder is negative; -1 ns becomes second
  // -1 with fraction 999999999.
  if (fraction < 0) {
    fraction += 1'000'000'000;
    --seconds;
  }
  const auto local = platform::localDateTime(seconds);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", local.year, local.month, local.day, local.hour,
                local.minute, local.second);
  std::string out = buf;
  if (withFraction && fraction != 0) {
    char frac[16];
    std::snprintf(frac, sizeof frac, ".%09lld", static_cast<long long>(fraction));
    std::string f = frac;
    while (f.back() == '0') f.pop_back();
    out += f;
  }
  return out + offsetText(local.offsetSeconds);
}

bool digits(std::string_view s, size_t pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Years start in March so that the leap day falls last. For 1970-01-01, this gives era 4 and day
  // of era 135080, and 584388 + 135080 − 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool leapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::string rfc3339Seconds(TimePoint t) {
  return format(t, false);
}
std::string rfc3339Nanos(TimePoint t) {
  return format(t, true);
}

std::optional<TimePoint> parseRfc3339(std::string_view s) {
  int year, month, day, hour, minute, second;
  // The 4-digit check fails on text shorter than 4 bytes, and the length check then guards every
  // index up to 18. Twenty bytes is the shortest valid form, ending in "Z".
  if (!digits(s, 0, 4, year) || s.size() < 20 || s[4] != '-' || !digits(s, 5, 2, month) || s[7] != '-' ||
      !digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't') || !digits(s, 11, 2, hour) || s[13] != ':' ||
      !digits(s, 14, 2, minute) || s[16] != ':' || !digits(s, 17, 2, second)) {
    return std::nullopt;
  }
  // Second 60 is refused, so leap seconds do not parse.
  if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  size_t pos = 19;
  int64_t nanos = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    size_t count = 0;
    int64_t scale = 100'000'000;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // Digits past the ninth are read but ignored, so the fraction is truncated to nanoseconds.
      if (count < 9) nanos += (s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
      ++count;
    }
    if (count == 0) return std::nullopt;
  }
  int offset = 0;
  if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    int oh, om;
    if (!digits(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' || !digits(s, pos + 4, 2, om) ||
        oh > 23 || om > 59) {
      return std::nullopt;
    }
    // The offset is subtracted below, so 10:49:33+01:00 becomes 09:49:33 UTC.
    offset = (oh * 3600 + om * 60) * (s[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return std::nullopt;
  }
  if (pos != s.size()) return std::nullopt;
  const int64_t secs = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
  // A time point counts nanoseconds in 64 bits: about the years 1678 to 2262.
  int64_t total = 0;
  if (__builtin_mul_overflow(secs, int64_t{1'000'000'000}, &total) || __builtin_add_overflow(total, nanos, &total)) {
    return std::nullopt;
  }
  return TimePoint(std::chrono::nanoseconds(total));
}

}  // namespace talverine
