/*
 * Tests the helpers that format technical text. quotedText wraps a string in double quotes and
 * escapes backslash, quote and control bytes, using letter escapes where they exist and lower-case
 * \xNN otherwise, while leaving non-ASCII UTF-8 unchanged. fixed prints a double with a decimal
 * point and a set number of decimals, and listText joins items with spaces inside brackets.
 */
#include "diagnostics/technical_text.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

TEST(TechnicalText, QuotedTextEscapesWhatCouldBreakTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"", R"("")"},
      {R"(C:\Users\eva\OneDrive)", R"("C:\\Users\\eva\\OneDrive")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {"line\nbreak\r\ttab", R"("line\nbreak\r\ttab")"},
      {std::string("nul\0bell\a", 9), R"("nul\x00bell\a")"},
      {"\x1b[31m\x7f", R"("\x1b[31m\x7f")"},
      {"Éva – «dossier»", R"("Éva – «dossier»")"},
  };
  for (const auto& [raw, quoted] : cases) EXPECT_EQ(quotedText(raw), quoted);
}

TEST(TechnicalText, NumbersUseADecimalPointAndRoundToNearest) {
  // 2.25 lies exactly halfway and comes out as 2.2, so ties do not simply round up; 1e20 is
  // written out in full with no exponent.
  const std::tuple<double, int, std::string> cases[] = {
      {16.0, 1, "16.0"}, {7.5, 1, "7.5"}, {84.9, 0, "85"},
      {64.4, 0, "64"},   {0.0, 0, "0"},   {1e20, 0, "100000000000000000000"},
      {2.25, 1, "2.2"},
  };
  for (const auto& [value, decimals, text] : cases) EXPECT_EQ(fixed(value, decimals), text);
}

TEST(TechnicalText, ListsAreBracketedAndSpaceSeparated) {
  EXPECT_EQ(listText({}), "[]");
  EXPECT_EQ(listText({"eth0"}), "[eth0]");
  EXPECT_EQ(listText({"eth0", "wlan0"}), "[eth0 wlan0]");
}

}  // namespace
}  // namespace talverine
