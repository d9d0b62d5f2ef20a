/*
 * Compares dotted version strings part by part, as clamped signed 64-bit numbers, and strips a
 * version down to characters usable in a file name. versionGreater cuts both strings with
 * splitAtDots and turns each piece into a number with partValue.
 */
#include "update/version.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace talverine {
namespace {

// Every dot makes a cut. So "" gives one empty part, "1..2" gives "1", "", "2", and "1." ends with
// an empty part; empty parts count as 0.
std::vector<std::string_view> splitAtDots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

int64_t partValue(std::string_view part) {
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  if (part.empty()) return 0;
  for (char c : part) {
    if (c < '0' || c > '9') return 0;
  }
  // Accumulated as a negative number, whose range reaches one further.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (char c : part) {
    const int digit = c - '0';
    // The bound truncates toward zero. Example: value 0 with digit 8 gives (kMin + 8) / 10, and
    // value stays at or above it exactly when value * 10 - digit still fits.
    if (value < (kMin + digit) / 10) return negative ? kMin : kMax;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // kMin has no positive counterpart. So "9223372036854775808" reaches kMin and returns kMax,
  // while "-9223372036854775808" returns kMin.
  return value == kMin ? kMax : -value;
}

}  // namespace

bool versionGreater(std::string_view candidate, std::string_view current) {
  const auto a = splitAtDots(candidate);
  const auto b = splitAtDots(current);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const int64_t x = i < a.size() ? partValue(a[i]) : 0;
    const int64_t y = i < b.size() ? partValue(b[i]) : 0;
    if (x != y) return x > y;
  }
  return false;
}

std::string safeVersion(std::string_view version) {
  std::string out;
  for (char c : version) {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_') out += c;
  }
  // Example: "v1.2 beta" keeps "1.2".
  return out.empty() ? "nouvelle" : out;
}

}  // namespace talverine
