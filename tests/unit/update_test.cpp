// The updater's rules on text: which version is newer, how a version names a
// file, which digests are accepted.

#include <gtest/gtest.h>

#include <string>

#include "update/update_install.h"
#include "update/version.h"

namespace talverine {
namespace {

// One comparison: whether `candidate` counts as newer than `current`.
struct VersionCase {
  const char* candidate;
  const char* current;
  bool newer;
};

// Versions are split on dots and compared part by part as numbers. A missing or empty part counts
// as 0, so "0.6" equals "0.6.0" and "0..1" reads as 0.0.1, which is above 0. A part with letters
// reads 0: "0.7.0-beta" gives 0.7.0, newer, while "v1.0" gives 0.0, not newer. A trailing space
// also makes a part read 0. Leading zeros vanish, so "0.06.0" equals "0.6.0". A part too large for
// 64 bits becomes 9223372036854775807, which is above ...806 but only equal to ...807. A part too
// far below the range becomes the lowest 64-bit value in the same way.
TEST(VersionGreater, ComparesPartsAsSignedNumbers) {
  const VersionCase cases[] = {
      {"0.6.1", "0.6.0", true},
      {"0.7", "0.6.0", true},
      {"0.6.0.1", "0.6.0", true},
      {"1", "0.6.0", true},
      {"0.10.0", "0.6.0", true},
      {"0.6", "0.6.0", false},
      {"0.6.0", "0.6.0", false},
      {"0.5.9", "0.6.0", false},
      {"0.06.0", "0.6.0", false},
      // A part that is not a whole number reads 0.
      {"0.7.0-beta", "0.6.0", true},
      {"1.0-rc", "0.6.0", true},
      {"v1.0", "0.6.0", false},
      {" 0.7.0", "0.6.0", true},
      {"a.b.c", "0.6.0", false},
      {"", "0.6.0", false},
      {"0.6.0", "", true},
      {"0..1", "0", true},
      // One sign is accepted, nothing else around the digits.
      {"+1", "0.9", true},
      {"+1", "1", false},
      {"-1", "0", false},
      {"0", "-1", true},
      {"+-1", "0", false},
      {"+", "0", false},
      {"1 ", "0.9", false},
      {"0x10", "0.9", false},
      // Beyond the 64-bit range a number holds at the nearest limit.
      {"99999999999999999999", "9223372036854775806", true},
      {"99999999999999999999", "9223372036854775807", false},
      {"9223372036854775808", "9223372036854775807", false},
      {"-99999999999999999999", "-9223372036854775808", false},
      {"-9223372036854775807", "-99999999999999999999", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(versionGreater(c.candidate, c.current), c.newer)
        << "\"" << c.candidate << "\" over \"" << c.current << "\"";
  }
}

// Letters, spaces and separators are dropped, so "2.0_rc1" gives "2.0_1" and "../../bin/sh" gives
// "....". With no slash or backslash left, the result is a single file name. When nothing is left,
// the name "nouvelle" is used instead.
TEST(SafeVersion, KeepsOnlyDigitsDotsDashesAndUnderscores) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.2.3-beta", "1.2.3-"}, {"2.0_rc1", "2.0_1"},    {"abc", "nouvelle"},  {"", "nouvelle"},
      {"../../bin/sh", "...."}, {"1.0\\..\\x", "1.0.."}, {"0.7.0 é", "0.7.0"},
  };
  for (const auto& [version, safe] : cases) EXPECT_EQ(safeVersion(version), safe) << version;
}

// Whitespace around the digest is trimmed. What remains must be exactly 64 hex digits and is
// returned in lower case. A space inside, a second line, 63 or 65 digits, a non-hex letter or
// empty text all give no value.
TEST(ExpectedDigest, AcceptsSixtyFourHexDigitsInAnyCaseWithSpaceAround) {
  const std::string digest(64, 'a');
  const std::string mixed = "0123456789abcdefABCDEF0123456789abcdefABCDEF0123456789abcdef0123";
  const std::string mixedLower = "0123456789abcdefabcdef0123456789abcdefabcdef0123456789abcdef0123";
  struct Case {
    std::string given;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {digest, digest},
      {mixed, mixedLower},
      {"  " + mixed + " \t\n", mixedLower},
      {std::string(63, 'a'), std::nullopt},
      {std::string(65, 'a'), std::nullopt},
      {std::string(63, 'a') + "g", std::nullopt},
      {std::string(32, 'a') + " " + std::string(32, 'a'), std::nullopt},
      {std::string(64, 'a') + "\n" + std::string(64, 'a'), std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(expectedDigest(c.given), c.expected) << "\"" << c.given << "\"";
}

}  // namespace
}  // namespace talverine
