/*
 * Tests parseQuery, which splits a URL query into decoded key and value pairs in order, and
 * cookieValue, which picks one cookie's value out of a Cookie header.
 */
#include "core/query.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ParseQuery, DecodesPairsInOrder) {
  // '+' becomes a space and percent escapes become raw bytes, including a real NUL. Bad escapes
  // stay literal, an empty segment between && is skipped, a key without '=' gets "", and only the
  // first '=' splits the pair.
  const std::vector<std::pair<std::string, Pairs>> cases{
      {"", {}},
      {"key=slow", {{"key", "slow"}}},
      {"key=+slow+&key=x", {{"key", " slow "}, {"key", "x"}}},
      {"a=%C3%A9t%C3%A9&b", {{"a", "été"}, {"b", ""}}},
      {"a=%zz%4&&=v", {{"a", "%zz%4"}, {"", "v"}}},
      {"t=%00x", {{"t", std::string("\0x", 2)}}},
      {"a=b=c", {{"a", "b=c"}}},
  };
  for (const auto& [query, expected] : cases) EXPECT_EQ(parseQuery(query), expected) << query;
}

TEST(CookieValue, FindsTheFirstCookieOfThatName) {
  // The name must match as a whole word; surrounding spaces and double quotes are stripped; a name
  // without '=' gives nothing, while an empty value after '=' is still found.
  const std::vector<std::tuple<std::string, std::optional<std::string>>> cases{
      {"mv_talverine=abc", "abc"},
      {"a=1; mv_talverine=abc; mv_talverine=def", "abc"},
      {"  mv_talverine = \"abc\" ", "abc"},
      {"xmv_talverine=abc", std::nullopt},
      {"mv_talverine", std::nullopt},
      {"", std::nullopt},
      {"mv_talverine=", ""},
  };
  for (const auto& [header, expected] : cases) EXPECT_EQ(cookieValue(header, "mv_talverine"), expected) << header;
}

}  // namespace
}  // namespace talverine
