#pragma once
// Small text helpers shared by every module.

#include <string>
#include <string_view>
#include <vector>

namespace talverine {

/// Removes ASCII white space (space, tab, CR, LF, VT, FF) at both ends: the
/// white space of protocols and file formats.
std::string_view trim(std::string_view s);
/// Removes Unicode white space (the ASCII one, U+0085, the no-break space
/// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000)
/// at both ends: the white space of what people type or paste.
std::string_view trimWhiteSpace(std::string_view s);
/// The words of a text, split at runs of Unicode white space as above.
std::vector<std::string_view> splitWords(std::string_view s);
/// Whether the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool isValidUtf8(std::string_view s);

struct Utf8Character {
  char32_t character = 0;
  size_t length = 0;  // in bytes; 0 when the bytes are not well-formed UTF-8
};
/// The character whose UTF-8 form starts `s`.
Utf8Character decodeUtf8(std::string_view s);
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
