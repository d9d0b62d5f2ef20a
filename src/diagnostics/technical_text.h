#pragma once
// How measured figures are written in answers: numbers with a decimal point,
// lists in brackets, flags as true or false, raw values between quotes.

#include <string>
#include <string_view>
#include <vector>

namespace talverine {

inline constexpr double kGibibyte = 1024.0 * 1024.0 * 1024.0;  // "Go"
inline constexpr double kMebibyte = 1024.0 * 1024.0;           // "Mo"

/// The number rounded to `decimals` places, with a decimal point.
std::string fixed(double value, int decimals);
/// "[a b c]"; an empty list gives "[]".
std::string listText(const std::vector<std::string>& items);
std::string flagText(bool value);
/// The value between double quotes; backslash, double quote and control
/// characters escaped with a backslash, so a raw value can never break the line.
std::string quotedText(std::string_view value);

}  // namespace talverine
