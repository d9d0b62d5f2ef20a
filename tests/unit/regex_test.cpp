// Compiled patterns keep the meaning of their anchors.

#include "core/regex.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

TEST(Regex, DollarMatchesOnlyAtTheVeryEnd) {
  const Regex anchored("^[0-9]{3}$");
  EXPECT_TRUE(anchored.matches("123"));
  EXPECT_FALSE(anchored.matches("123\n"));
  EXPECT_FALSE(anchored.matches("1234"));
  EXPECT_FALSE(anchored.matches("a123"));
  const Regex anywhere("arnaque");
  EXPECT_TRUE(anywhere.matches("une arnaque connue"));
  EXPECT_FALSE(anywhere.matches("\xff\xfe arnaque"));  // not UTF-8: never a match
}

}  // namespace
}  // namespace talverine
