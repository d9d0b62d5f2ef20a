// Compiled patterns keep the meaning of their anchors and of "letter".

#include "core/pattern.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

TEST(Pattern, DollarMatchesOnlyAtTheVeryEnd) {
  const Pattern anchored("^[0-9]{3}$");
  EXPECT_TRUE(anchored.foundIn("123"));
  EXPECT_FALSE(anchored.foundIn("123\n"));
  EXPECT_FALSE(anchored.foundIn("1234"));
  EXPECT_FALSE(anchored.foundIn("a123"));
  EXPECT_FALSE(
      anchored.foundIn("\xff"
                       "123"));  // invalid bytes never take part in a match
}

TEST(Pattern, AccentedLettersAreLetters) {
  const Pattern word("(?i)\\bbloqué\\b");
  EXPECT_TRUE(word.foundIn("compte BLOQUÉ aujourd’hui"));
  EXPECT_FALSE(word.foundIn("débloquée"));
  EXPECT_TRUE(Pattern("arnaque").foundIn("\xff\xfe une arnaque"));
}

}  // namespace
}  // namespace talverine
