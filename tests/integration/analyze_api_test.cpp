// The triage of a pasted message through the real program: the adapted answer,
// the history line, and nothing of the text kept anywhere.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "core/support_site.h"
#include "running_app.h"

namespace talverine::testing {
namespace {

std::string message(const std::string& text) {
  return nlohmann::json{{"text", text}}.dump();
}

class AnalyzeApi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.start()); }

  // Expects 200. A missing answer gives an empty JSON value, so the checks that follow fail
  // instead of crashing.
  nlohmann::json analyze(const std::string& body) {
    const auto res = app_.post("/api/analyze", body);
    EXPECT_TRUE(res);
    if (!res) return {};
    EXPECT_EQ(res->status, 200) << res->body;
    return nlohmann::json::parse(res->body, nullptr, false);
  }
  nlohmann::json history() {
    const auto res = app_.get("/api/history");
    // Null when there is no answer. An unreadable body gives a discarded value.
    return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
  }

  RunningApp app_;
};

TEST_F(AnalyzeApi, AnswersAreAdaptedAndRecordedByTitleOnly) {
  struct Case {
    std::string text;
    const char* level;
    const char* title;
  };
  // Blank text still gets a result and a history line. The last case carries "colis urgent" after
  // 12,000 'a's and is still expected to give "unknown", like text with no sign.
  const Case cases[] = {
      {"   ", "unknown", "Je n’ai pas de texte à analyser"},
      {"Votre colis Zorglub attend", "check", "Ce message mérite une vérification"},
      {"URGENT : donnez le code Zorglub", "danger", "Ce message mérite une forte prudence"},
      {"Bonjour Zorglub", "unknown", "Je ne vois pas de signe évident dans ce texte"},
      {std::string(12000, 'a') + " colis urgent", "unknown", "Je ne vois pas de signe évident dans ce texte"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto r = analyze(message(c.text));
    EXPECT_EQ(r["level"], c.level);
    EXPECT_EQ(r["title"], c.title);
    EXPECT_EQ(r["contextKey"], "message");
    EXPECT_FALSE(r.contains("steps"));  // "analyse" has no guided steps and no re-check button
    const auto h = history();
    // Each analysis adds exactly one line, the blank text included. So after case i there are i +
    // 1 lines.
    ASSERT_EQ(h.size(), i + 1);
    EXPECT_EQ(h.back()["key"], "analyse");
    EXPECT_EQ(h.back()["result"], c.title);
  }
  // "colis" alone reaches "check", and the "why" given is the payment reason.
  const auto check = analyze(message("colis"));
  EXPECT_EQ(check["why"], "il concerne un paiement, un virement ou une demande financière.");
  // Each check answer offers one button, which opens the support site's verification page for the
  // build's settings.
  const nlohmann::json action{{"label", "Faire vérifier avec Morvelan"},
                              {"kind", "url"},
                              {"value", supportUrl(Settings::fromBuild(), "/verifier")}};
  EXPECT_EQ(check["actions"], nlohmann::json::array({action}));

  // "Zorglub" appears only in the pasted texts. Its absence shows that the history file and the
  // log keep the title and not the text.
  EXPECT_EQ(readFile(app_.dataDir() + "/history.json").find("Zorglub"), std::string::npos);
  EXPECT_EQ(app_.logText().find("Zorglub"), std::string::npos);
}

TEST_F(AnalyzeApi, ReassuringProfilePromisesNothingChangesExceptOnDanger) {
  ASSERT_EQ(app_.post("/api/profile", R"({"guidance":"reassure"})")->status, 200);
  // With the reassuring guidance, "check" ends with the promise, and "danger" must not contain it.
  const std::string check = analyze(message("colis"))["summary"];
  EXPECT_TRUE(check.ends_with(" Rien ne sera modifié sans votre accord.")) << check;
  const std::string danger = analyze(message("urgent code"))["summary"];
  EXPECT_EQ(danger.find("Rien ne sera modifié"), std::string::npos);
}

TEST_F(AnalyzeApi, ParcelScamWithABareLinkGetsStrongCautionAndWhereTheLinkLeads) {
  const auto r =
      analyze(message("La Poste : votre colis Zorglub est en attente, réglez 1,99 € sur colis-suivi.info/x7"));
  EXPECT_EQ(r["level"], "danger");
  EXPECT_EQ(r["title"], "Ce message mérite une forte prudence");
  // Three reasons are joined by " ; ". The domain the bare link leads to is named after them.
  EXPECT_EQ(
      r["why"],
      "il concerne un paiement, un virement ou une demande financière ; il contient un lien à ouvrir ; le lien ne "
      "mène pas au site officiel de La Poste. Le lien mène vers colis-suivi.info.");
  EXPECT_EQ(history().back()["result"], "Ce message mérite une forte prudence");
  EXPECT_EQ(readFile(app_.dataDir() + "/history.json").find("Zorglub"), std::string::npos);
}

TEST_F(AnalyzeApi, RefusalsRecordNothing) {
  struct Refusal {
    bool get;
    std::string body;
    int status;
    const char* text;
  };
  const Refusal refusals[] = {
      {true, "", 405, "Méthode non autorisée\n"},
      {false, "{\"text\": [1]}", 400, "Données invalides\n"},
      {false, "{\"text\": \"sans fin", 400, "Données invalides\n"},
      {false, message(std::string(131072, 'a')), 400, "Données invalides\n"},  // ends beyond the limit
  };
  for (const auto& r : refusals) {
    const auto res = r.get ? app_.get("/api/analyze") : app_.post("/api/analyze", r.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, r.status);
    EXPECT_EQ(res->body, r.text);
  }
  // No line was added by any refusal, so the history is still JSON null.
  EXPECT_TRUE(history().is_null());
}

}  // namespace
}  // namespace talverine::testing
