#include "core/json_out.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/http.h"
#include "core/result.h"

namespace talverine {
namespace {

struct EscapeCase {
  std::string input;
  std::string expected;
};

TEST(JsonOut, EscapesCharactersThatCouldEndAScriptOrMarkup) {
  const std::vector<EscapeCase> cases{
      {"<b>", R"("\u003cb\u003e")"},
      {"a & b", R"("a \u0026 b")"},
      {"ligne\u2028séparée\u2029", R"("ligne\u2028séparée\u2029")"},
      {"l’été « ok »", "\"l’été « ok »\""},
      {"tab\there \"q\" \\", R"("tab\there \"q\" \\")"},
      {std::string("bad\xff"), "\"bad\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    // Each expected text gets the line feed that jsonText appends.
    EXPECT_EQ(jsonText(nlohmann::ordered_json(c.input)), c.expected + "\n") << c.input;
  }
}

// nlohmann::json keeps its keys sorted while ordered_json keeps insertion order, and jsonText
// writes whichever order the value holds.
TEST(JsonOut, FreeFormObjectsHaveSortedKeysRecordsKeepFieldOrder) {
  EXPECT_EQ(jsonText(nlohmann::json{{"ok", false}, {"message", "x"}}), "{\"message\":\"x\",\"ok\":false}\n");
  nlohmann::ordered_json record;
  record["zeta"] = 1;
  record["alpha"] = 2;
  EXPECT_EQ(jsonText(record), "{\"zeta\":1,\"alpha\":2}\n");
}

TEST(JsonOut, KeysAreEscapedToo) {
  EXPECT_EQ(jsonText(nlohmann::json{{"<k>", 1}}), "{\"\\u003ck\\u003e\":1}\n");
}

TEST(JsonReply, SetsTypeAndStatus) {
  const Reply r = jsonReply(nlohmann::json{{"ok", true}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
  EXPECT_EQ(r.body, "{\"ok\":true}\n");
}

// methodNotAllowed answers 405 in plain text; invalidData uses the same form, each body ending
// with a line feed.
TEST(TextReply, IsPlainTextWithLineFeed) {
  const Reply r = methodNotAllowed();
  EXPECT_EQ(r.status, 405);
  EXPECT_EQ(r.contentType, "text/plain; charset=utf-8");
  EXPECT_EQ(r.body, "Méthode non autorisée\n");
  EXPECT_TRUE(r.headers.empty());  // the server's security headers come once, with every answer
  EXPECT_EQ(invalidData().body, "Données invalides\n");
}

}  // namespace
}  // namespace talverine
