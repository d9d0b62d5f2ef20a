/*
 * Tests the Unicode-aware text helpers. trimWhiteSpace strips Unicode white space from both ends,
 * but keeps interior spaces, zero-width characters and lone bytes. splitWords breaks text at runs
 * of Unicode spaces without producing empty words. isValidUtf8 accepts only well-formed UTF-8, and
 * trim is checked to leave a non-ASCII space alone.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

TEST(WhiteSpace, TrimsEveryUnicodeSpaceButNoOtherCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {" \t\r\n\v\fmot \n", "mot"},
      {"\u00a0mot\u00a0", "mot"},
      {"\u3000\u2003\u202f\u205f\u1680\u0085\u2028\u2029mot\u2000\u200a", "mot"},
      {"\u00a0\u00a0", ""},
      {"lettre\u00a0mamie", "lettre\u00a0mamie"},
      {"\u200bmot\ufeff", "\u200bmot\ufeff"},  // zero-width characters are not white space
      {"é", "é"},
      {"\xc2", "\xc2"},  // half a no-break space is no space
      {"\xa0mot\xa0", "\xa0mot\xa0"},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(trimWhiteSpace(text), trimmed) << text;
  // trim leaves a leading no-break space in place, unlike trimWhiteSpace in the cases above.
  EXPECT_EQ(trim("\u00a0mot"), "\u00a0mot");  // protocols keep to ASCII
}

TEST(WhiteSpace, SplitsWordsAtRunsOfUnicodeSpaces) {
  const std::pair<std::string, std::vector<std::string_view>> cases[] = {
      {"lettre\u00a0mamie", {"lettre", "mamie"}},
      {"  facture \t\u3000 2023 ", {"facture", "2023"}},
      {"été", {"été"}},
      {"\u2003", {}},
      {"", {}},
  };
  // Leading, trailing and mixed runs of spaces produce no empty words, and text made only of
  // spaces gives an empty list.
  for (const auto& [text, words] : cases) EXPECT_EQ(splitWords(text), words) << text;
}

TEST(Utf8, TellsWellFormedTextFromOtherBytes) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"lettre été 😀", true},
      {"\xff", false},
      {"lettre\xe9t\xe9", false},   // Latin-1
      {"\xc3", false},              // cut short
      {"\xc0\xaf", false},          // overlong
      {"\xed\xa0\xbd", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
  };
  // Empty text counts as valid; each refused case carries its flaw in its trailing comment.
  for (const auto& [text, valid] : cases) EXPECT_EQ(isValidUtf8(text), valid) << text;
}

}  // namespace
}  // namespace talverine
