#pragma once
// Small text helpers shared by every module.

#include <string>
#include <string_view>

namespace talverine {

/// Removes ASCII white space (space, tab, CR, LF, VT, FF) at both ends.
std::string_view trim(std::string_view s);
/// Lower-cases ASCII letters only; other bytes are kept.
std::string asciiLower(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWith(std::string_view s, std::string_view prefix);
/// Length of the longest prefix of `s`, at most `maxBytes` long, that does not
/// end inside a UTF-8 sequence.
size_t utf8PrefixLength(std::string_view s, size_t maxBytes);
/// Lower-case hexadecimal of the bytes.
std::string hexLower(std::string_view bytes);

}  // namespace talverine
