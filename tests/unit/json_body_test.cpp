/*
 * Checks the JSON reading helpers: readJsonBody keeps the first value of a request body,
 * parseFirstJsonValue and parseJsonDocument parse text, and JsonFields reads typed members from a
 * decoded value. Each body case goes through readJsonBody and then the chain of text, flag and
 * integer, whose ok() reports whether every member had its type.
 */
#include "core/json_body.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace talverine {
namespace {

// The defaults show which members were left untouched; a null or absent member keeps "unchanged".
struct Fields {
  std::string name = "unchanged";
  bool flag = false;
  int64_t count = 0;
};

struct BodyCase {
  std::string body;
  bool truncated;
  bool ok;  // the body decodes and every member has its type
  Fields expected;
};

TEST(JsonBody, ReadsTheFirstValueWithCaseInsensitiveTypedMembers) {
  // Member names match regardless of case and the last duplicate wins; anything after the first
  // value is ignored; a raw invalid byte refuses the body, while a lone surrogate escape decodes
  // to U+FFFD.
  const std::vector<BodyCase> cases{
      {R"({"name":"a","flag":true,"count":3})", false, true, {"a", true, 3}},
      {R"({"NAME":"b","Flag":true})", false, true, {"b", true, 0}},
      {R"({"name":"a","NaMe":"last"})", false, true, {"last", false, 0}},
      {R"({"other":1,"name":"c"})", false, true, {"c", false, 0}},
      {R"({"name":"d"} trailing garbage {)", false, true, {"d", false, 0}},
      {R"({"name":"e"}{"name":"f"})", false, true, {"e", false, 0}},
      {"null", false, true, {}},
      {R"({"name":null})", false, true, {}},
      {R"({"name":5})", false, false, {}},
      {R"({"flag":"yes"})", false, false, {}},
      {R"({"count":1.5})", false, false, {}},
      {R"([1,2])", false, false, {}},
      {R"("text")", false, false, {}},
      {"", false, false, {}},
      {"{\"name\":", false, false, {}},
      {"{\"name\":\"\xff\"}", false, false, {}},
      {R"({"name":"\ud800"})", false, true, {"\uFFFD", false, 0}},
      // A body cut at its limit counts only when the value ended within it.
      {R"({"name":"g"})", true, true, {"g", false, 0}},
      {R"({"name":"h)", true, false, {}},
  };
  for (const auto& c : cases) {
    Request req;
    req.body = c.body;
    req.bodyTruncated = c.truncated;
    Fields f;
    const auto value = readJsonBody(req);
    bool ok = value.has_value();
    // ok() is false if any present member had the wrong type, e.g. a count of 1.5 is not an
    // integer.
    if (ok) ok = JsonFields(*value).text("name", f.name).flag("flag", f.flag).integer("count", f.count).ok();
    EXPECT_EQ(ok, c.ok) << c.body;
    // Values are compared only when both the case and the run succeeded.
    if (c.ok && ok) {
      EXPECT_EQ(f.name, c.expected.name) << c.body;
      EXPECT_EQ(f.flag, c.expected.flag) << c.body;
      EXPECT_EQ(f.count, c.expected.count) << c.body;
    }
  }
}

TEST(JsonBody, ASurrogateEscapeWithoutItsPartnerIsTheReplacementCharacter) {
  // A lone high or low surrogate becomes U+FFFD, a proper pair in either letter case decodes to
  // one character, and an escaped backslash keeps the letters literal.
  const std::pair<std::string, std::string> cases[] = {
      {R"("\ud83d")", "\uFFFD"},
      {R"("\ude00")", "\uFFFD"},
      {R"("\ud83d\ude00")", "\U0001F600"},
      {R"("\uD83D\uDE00")", "\U0001F600"},
      {R"("a\ud83dA")", "a\uFFFDA"},
      {R"("\ud83d\u0041")", "\uFFFDA"},
      {R"("\ud83d\ud83d\ude00")", "\uFFFD\U0001F600"},
      {R"("\ude00\ud83d")", "\uFFFD\uFFFD"},
      {R"("\\ud83d")", "\\ud83d"},  // an escaped backslash, then plain letters
      {R"("\"\ud83d")", "\"\uFFFD"},
  };
  for (const auto& [text, decoded] : cases) {
    for (const auto& value : {parseFirstJsonValue(text), parseJsonDocument(text)}) {
      ASSERT_TRUE(value) << text;
      EXPECT_EQ(value->get<std::string>(), decoded) << text;
    }
  }
  // Member names too, and outside strings nothing changes.
  EXPECT_EQ(parseJsonDocument(R"({"\ud83d":1})")->begin().key(), "\uFFFD");
  EXPECT_FALSE(parseJsonDocument(R"(\ud83d)"));
  EXPECT_FALSE(parseJsonDocument(R"("\ud83")"));
}

// Whitespace around the one value is allowed; a second value or junk refuses the whole text.
TEST(JsonDocument, IsTheWholeTextOrNothing) {
  const std::pair<std::string, bool> cases[] = {
      {R"({"guidance":"quick"})", true},
      {"\n  {\"guidance\":\"quick\"}\n\n", true},
      {R"({"guidance":"quick"} junk)", false},
      {R"({"guidance":"quick"}{})", false},
      {"[] 1", false},
      {"", false},
  };
  for (const auto& [text, whole] : cases) EXPECT_EQ(parseJsonDocument(text).has_value(), whole) << text;
}

// A number reaching the end of a cut body might have gone on, so it is refused; the same text
// uncut is a complete value.
TEST(JsonBody, ANumberRunningToTheEndOfACutBodyIsRefused) {
  Request req;
  req.body = "12345";
  req.bodyTruncated = true;
  EXPECT_FALSE(readJsonBody(req));
  req.bodyTruncated = false;
  EXPECT_TRUE(readJsonBody(req));
}

// 100000 nested arrays must parse without a crash; asking for a text member of a non-object makes
// ok() false.
TEST(JsonBody, DeepNestingIsAnsweredNotCrashed) {
  Request req;
  req.body = std::string(100000, '[') + std::string(100000, ']');
  const auto value = readJsonBody(req);
  ASSERT_TRUE(value);
  std::string name;
  EXPECT_FALSE(JsonFields(*value).text("name", name).ok());
}

}  // namespace
}  // namespace talverine
