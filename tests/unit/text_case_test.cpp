/*
 * Tests lowerCase, which lowers letters beyond ASCII one code point at a time. Any byte that is
 * not part of a well-formed UTF-8 character is copied unchanged, including a truncated sequence
 * and an encoded surrogate.
 */
#include "core/text_case.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

TEST(LowerCase, UnicodeLettersOneByOneInvalidBytesKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"FACTURE 2023.PDF", "facture 2023.pdf"},
      {"ÉTÉ À Noël", "été à noël"},
      {"ΣΟΦΙΑ Жук", "σοφια жук"},
      {"déjà", "déjà"},
      {"A\xff"
       "B\xc3",
       "a\xff"
       "b\xc3"},
      {"\xed\xa0\x80Z", "\xed\xa0\x80z"},  // an encoded surrogate is not a character
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(lowerCase(in), out) << in;
}

}  // namespace
}  // namespace talverine
