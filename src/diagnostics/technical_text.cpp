/*
 * Formats figures for the technical lines: fixed-point numbers through snprintf, bracketed lists
 * separated by spaces, literal flags and quoted strings with escapes.
 */
#include "diagnostics/technical_text.h"

#include <cstdio>

namespace talverine {

std::string fixed(double value, int decimals) {
  // The first call only measures the length; the second writes into a string of that size, with
  // one extra byte for the terminator that snprintf writes.
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length < 0) return {};
  std::string out(length, '\0');
  std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, value);
  return out;
}

std::string listText(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ' ';
    out += items[i];
  }
  return out + "]";
}

std::string flagText(bool value) {
  return value ? "true" : "false";
}

std::string quotedText(std::string_view value) {
  static constexpr std::string_view kNamedControls = "\a\b\f\n\r\t\v";
  static constexpr std::string_view kControlLetters = "abfnrtv";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (const size_t named = kNamedControls.find(ch); named != std::string_view::npos) {
      out += '\\';
      out += kControlLetters[named];
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace talverine
