#pragma once
// Dates in RFC 3339 form, in the machine's local time with its UTC offset
// ("Z" at offset zero).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace talverine {

using Clock = std::chrono::system_clock;
using TimePoint = std::chrono::time_point<Clock, std::chrono::nanoseconds>;

/// "2026-12-16T10:49:33+01:00": to the second.
std::string rfc3339Seconds(TimePoint t);
/// To the nanosecond, trailing zeros of the fraction dropped (none when zero).
std::string rfc3339Nanos(TimePoint t);
/// Reads an RFC 3339 date and time with an optional fraction; nothing when the
/// text is not one.
std::optional<TimePoint> parseRfc3339(std::string_view text);

}  // namespace talverine
