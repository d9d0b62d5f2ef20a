/*
 * Text helpers for ASCII and UTF-8. The Unicode trimming and word splitting step through the bytes
 * one decoded character at a time with decodeUtf8, so a multi-byte space such as U+3000 is removed
 * whole, and bytes that do not decode are kept as ordinary text. Case folding and case-blind
 * comparison touch only ASCII letters.
 */
#include "core/text.h"

namespace talverine {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool isWhiteSpace(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Byte length of the white-space character starting at `i`, 0 if there is none.
size_t spaceAt(std::string_view s, size_t i) {
  const Utf8Character c = decodeUtf8(s.substr(i));
  return c.length > 0 && isWhiteSpace(c.character) ? c.length : 0;
}

// Byte length of the white-space character ending `s`, 0 if there is none.
size_t spaceAtEnd(std::string_view s) {
  // Callers pass a non-empty view. The loop walks back over at most three continuation bytes to
  // the lead byte, and the character counts only if it ends exactly at the end. For "a" followed
  // by U+3000 (61 E3 80 80), start moves from 3 to 1, and the 3-byte length matches 4 − 1.
  size_t start = s.size() - 1;
  while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  const size_t length = spaceAt(s, start);
  return length == s.size() - start ? length : 0;
}

}  // namespace

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trimWhiteSpace(std::string_view s) {
  while (!s.empty()) {
    const size_t n = spaceAt(s, 0);
    if (n == 0) break;
    s.remove_prefix(n);
  }
  while (!s.empty()) {
    const size_t n = spaceAtEnd(s);
    if (n == 0) break;
    s.remove_suffix(n);
  }
  return s;
}

std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t start = 0;
  size_t i = 0;
  while (i < s.size()) {
    const size_t n = spaceAt(s, i);
    if (n == 0) {
      ++i;
      continue;
    }
    // Skipping when i equals start keeps leading spaces and runs of spaces from producing empty
    // words.
    if (i > start) words.push_back(s.substr(start, i - start));
    i += n;
    start = i;
  }
  if (start < s.size()) words.push_back(s.substr(start));
  return words;
}

Utf8Character decodeUtf8(std::string_view s) {
  if (s.empty()) return {};
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t c = 0;
  char32_t smallest = 0;  // below it the form is overlong
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  if (s.size() < length) return {};
  for (size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xC0) != 0x80) return {};
    // For C3 A9, the lead gives 0x03 and the next byte gives 0x29, so c becomes 0xE9 with length
    // 2.
    c = (c << 6) | (b & 0x3F);
  }
  // Refuses overlong forms (C0 80 decodes to 0, which is below 0x80), values past U+10FFFF, and
  // UTF-16 surrogates.
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, length};
}

bool isValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = decodeUtf8(s.substr(i)).length;
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

size_t utf8PrefixLength(std::string_view s, size_t maxBytes) {
  if (s.size() <= maxBytes) return s.size();
  size_t n = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

std::string hexLower(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

}  // namespace talverine
