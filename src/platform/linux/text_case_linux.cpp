#include <locale.h>
#include <wctype.h>

#include "platform/text_case.h"

namespace talverine::platform {
namespace {

// glibc's built-in C.UTF-8 locale carries the full Unicode case mappings,
// whatever locale the user's session runs in.
locale_t unicodeLocale() {
  static const locale_t loc = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

char32_t lowerCodePoint(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
  const locale_t loc = unicodeLocale();
  return loc ? static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), loc)) : c;
}

}  // namespace talverine::platform
