/*
 * Lower-cases UTF-8 text by decoding each character, mapping it through the platform's code-point
 * lowering, and encoding the result back to UTF-8.
 */
#include "core/text_case.h"

#include "core/text.h"
#include "platform/text_case.h"

namespace talverine {
namespace {

// Writes c as 1 to 4 UTF-8 bytes; for example, U+00E9 becomes C3 A9.
void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string lowerCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Character c = decodeUtf8(utf8);
    if (c.length == 0) {
      // Copying one byte and retrying from the next keeps invalid input intact without losing a
      // valid character that follows it.
      out += utf8.front();
      utf8.remove_prefix(1);
      continue;
    }
    encode(platform::lowerCodePoint(c.character), out);
    utf8.remove_prefix(c.length);
  }
  return out;
}

}  // namespace talverine
