// Text as people type or paste it, through every endpoint that reads some:
// white space beyond ASCII, and half of an emoji cut by the browser.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "running_app.h"

namespace talverine::testing {
namespace {

using nlohmann::json;

// One request and the one member of its JSON answer that is checked against expected.
struct Exchange {
  std::string path;  // a GET when there is no body
  std::string body;
  std::string member;  // of the JSON answer
  json expected;
};

class TypedText : public SharedAppSuite {
 protected:
  static void check(const std::vector<Exchange>& cases) {
    for (const auto& c : cases) {
      // Sends a GET when body is empty, otherwise a POST. Every exchange must return 200 before
      // its member is compared.
      const auto res = c.body.empty() ? app_->get(c.path) : app_->post(c.path, c.body);
      ASSERT_TRUE(res) << c.body;
      ASSERT_EQ(res->status, 200) << c.path << " " << c.body << ": " << res->body;
      EXPECT_EQ(json::parse(res->body)[c.member], c.expected) << c.path << " " << c.body;
    }
  }
};

TEST_F(TypedText, UnicodeWhiteSpaceIsWhiteSpace) {
  // The file the search case should find once its query's no-break space is read as white space.
  writeFile(app_->home() / "home/Documents/lettre pour mamie.odt", "x");
  // Each text is only Unicode spaces, or words between them, so it reads as empty or one word.
  // %C2%A0 and %E3%80%80 are the UTF-8 encodings of U+00A0 and U+3000 around k.
  check({
      {"/api/analyze", R"({"text":"\u00a0\u2003\u3000\u00a0"})", "title", "Je n’ai pas de texte à analyser"},
      {"/api/speak", R"({"text":"\u00a0"})", "ok", false},
      {"/api/speak", R"({"text":"\u202fmot\u205f"})", "ok", true},
      {"/api/files/search", R"({"query":"lettre\u00a0mamie"})", "count", 1},
      {"/api/files/search", R"({"query":"\u00a0a\u2009"})", "message",
       "Écrivez au moins deux lettres ou un mot dont vous vous souvenez."},
      {"/api/diagnose?key=%C2%A0k%E3%80%80", "", "contextKey", "k"},
  });
  // The history stores the key as trimmed, "k".
  EXPECT_EQ(json::parse(app_->get("/api/history")->body).back()["key"], "k");
}

TEST_F(TypedText, AHalfSurrogatePairReadsAsTheReplacementCharacter) {
  check({
      {"/api/analyze", R"({"text":"votre colis \ud83d"})", "level", "check"},
      {"/api/speak", R"({"text":"\ud83d"})", "ok", true},
      {"/api/profile", R"({"analogy":"cooking","ageGroup":"\ud83d"})", "analogy", "cooking"},
      {"/api/files/search", R"({"query":"\ude00\ud83d\u0041"})", "ok", true},
      {"/api/files/open", R"({"path":"\ud83d"})", "message",
       "Je n’ouvre que les fichiers que vous avez vous-même retrouvés dans vos dossiers personnels."},
      {"/api/action", R"({"Kind":"settings","Value":"\udc00"})", "ok", false},
  });
}

}  // namespace
}  // namespace talverine::testing
