/*
 * Tests randomToken and tokenMatches. A token is lower-case hex with two characters per byte, and
 * any request below 16 bytes is raised to 16. Two tokens must have the same length and every byte
 * equal to match.
 */
#include "host/token.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

TEST(RandomToken, IsLowerHexOfTheAskedLengthRaisedToSixteenBytes) {
  // Each pair is the bytes asked for and the characters expected: 4 and 0 bytes both become 16
  // bytes, or 32 characters, while 40 bytes give 80.
  const std::vector<std::pair<int, size_t>> cases{{32, 64}, {16, 32}, {4, 32}, {0, 32}, {40, 80}};
  for (const auto& [bytes, chars] : cases) {
    const std::string t = randomToken(bytes);
    EXPECT_EQ(t.size(), chars) << bytes;
    EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
  }
}

TEST(RandomToken, TwoTokensDiffer) {
  EXPECT_NE(randomToken(32), randomToken(32));
}

TEST(TokenMatches, NeedsTheSameLengthAndEveryByte) {
  const std::string token = randomToken(32);
  EXPECT_TRUE(tokenMatches(token, token));
  EXPECT_FALSE(tokenMatches(token.substr(0, 63), token));
  EXPECT_FALSE(tokenMatches(token + "0", token));
  std::string flipped = token;
  flipped[63] = flipped[63] == 'a' ? 'b' : 'a';
  EXPECT_FALSE(tokenMatches(flipped, token));
  EXPECT_FALSE(tokenMatches("", token));
  // Two empty strings are refused even though they are equal.
  EXPECT_FALSE(tokenMatches("", ""));
}

}  // namespace
}  // namespace talverine
