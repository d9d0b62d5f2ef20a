/*
 * Lowercases a single code point, ASCII by arithmetic and anything else through the invariant
 * locale's mapping.
 */
#include "platform/text_case.h"
#include "platform/windows/win32.h"

namespace talverine::platform {

// The system's invariant tables, the same whatever language the user chose.
char32_t lowerCodePoint(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
  wchar_t in[2];
  int length = 1;
  // A code point above the BMP is split into a UTF-16 surrogate pair: U+10400 gives D801 DC00.
  if (c >= 0x10000) {
    in[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    in[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    length = 2;
  } else {
    in[0] = static_cast<wchar_t>(c);
  }
  wchar_t out[2];
  // If the mapping fails or changes the length, the code point comes back unchanged.
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, in, length, out, 2, nullptr, nullptr, 0) != length)
    return c;
  if (length == 2) return 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) + (out[1] - 0xDC00);
  return out[0];
}

}  // namespace talverine::platform
