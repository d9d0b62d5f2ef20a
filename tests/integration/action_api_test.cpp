// Answer buttons and speech requests through the real program, with the
// stand-in opener recording the pages it was asked to open.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "running_app.h"

namespace talverine::testing {
namespace {

// Answer when the kind names a screen that is not opened from this program.
constexpr const char* kStaysInside = "Cette aide reste maintenant dans Morvelan Talverine.";
// Answer when the opener reports a failure.
constexpr const char* kOpenFailed = "Je n’ai pas réussi à ouvrir cet écran. Vous pouvez continuer sans risque.";

std::string action(const char* kind, const std::string& value) {
  // Capitalised member names show that member names are matched without regard to case. Kind
  // values are not: "URL" is refused.
  return nlohmann::json{{"Kind", kind}, {"Value", value}}.dump();
}

class ActionApi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.start()); }
  RunningApp app_;
};

TEST_F(ActionApi, OpensSupportPagesAndNothingElse) {
  struct Case {
    std::string body;
    int status;
    std::string answer;  // JSON or plain text
    std::string opened;  // what the opener got, if anything
  };
  // Accepted only with https, host "localhost" and either no port or 443. The opener gets the
  // scheme in lower case and the host as sent.
  const std::string page = "https://localhost/verifier?source=talverine&contexte=stockage";
  const Case cases[] = {
      {action("url", page), 200, R"({"ok":true})", page},
      {R"({"kind":"url","value":"HTTPS://LOCALHOST:443/antivirus?source=talverine"})", 200, R"({"ok":true})",
       "https://LOCALHOST:443/antivirus?source=talverine"},
      {action("url", "http://localhost/verifier"), 400, "Adresse non autorisée", ""},
      {action("url", "https://www.localhost/verifier"), 400, "Adresse non autorisée", ""},
      {action("url", "https://localhost:8443/verifier"), 400, "Adresse non autorisée", ""},
      {action("url", "pas une adresse"), 400, "Adresse non autorisée", ""},
      {action("url", ""), 400, "Adresse non autorisée", ""},
      {action("settings", "file:///etc/passwd"), 200, nlohmann::json{{"message", kStaysInside}, {"ok", false}}.dump(),
       ""},
      {action("explorer", ""), 200, nlohmann::json{{"message", kStaysInside}, {"ok", false}}.dump(), ""},
      {action("diagnose", "slow"), 400, "Action non autorisée", ""},
      {action("URL", page), 400, "Action non autorisée", ""},
      {"{}", 400, "Action non autorisée", ""},
      {R"({"Kind": 1})", 400, "Données invalides", ""},
      {"[", 400, "Données invalides", ""},
  };
  for (const auto& c : cases) {
    // Cleared before each case, so the log shows only what this case opened.
    std::remove(app_.openerLogPath().c_str());
    const auto res = app_.post("/api/action", c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.body;
    EXPECT_EQ(res->body, c.answer + "\n") << c.body;
    // Expected to be empty when the action was refused or only answered with a message; otherwise
    // it holds the address followed by a newline.
    EXPECT_EQ(readFile(app_.openerLogPath()), c.opened.empty() ? "" : c.opened + "\n") << c.body;
  }
  const auto res = app_.get("/api/action");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 405);
  EXPECT_EQ(res->body, "Méthode non autorisée\n");
}

TEST(ActionApiOpener, ARefusingBrowserIsReported) {
  RunningApp app({.env = {{"TALVERINE_TEST_OPENER_FAIL", "1"}}});
  ASSERT_TRUE(app.start());
  const auto res = app.post("/api/action", action("url", "https://localhost/verifier"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, nlohmann::json({{"message", kOpenFailed}, {"ok", false}}).dump() + "\n");
}

TEST_F(ActionApi, SpeakAcknowledgesTextWithWords) {
  // Speech always answers 200. "ok" is true only for a string holding a non-blank character;
  // blank, missing, non-string and unreadable bodies give false.
  const std::pair<std::string, bool> cases[] = {
      {R"({"text":"Bonjour"})", true}, {R"({"TEXT":"  lire ceci "})", true},
      {R"({"text":"   "})", false},    {R"({})", false},
      {"pas du json", false},          {R"({"text": 3})", false},
  };
  for (const auto& [body, ok] : cases) {
    const auto res = app_.post("/api/speak", body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, nlohmann::json({{"ok", ok}}).dump() + "\n") << body;
  }
  const auto res = app_.get("/api/speak");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 405);
}

}  // namespace
}  // namespace talverine::testing
