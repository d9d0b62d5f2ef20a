/*
 * Checks that guideResult maps each guide key to the right answer, and that diagnose reaches the
 * same answers through a "guide-" prefix. Each row of kGuideCases names a key, the kind of answer
 * it must produce and, for fixed answers, which fixed answer. expectedFor builds the expected
 * Result on its own: it calls the same diagnosis or fixed-answer function on a fresh machine, or
 * it spells out the connection and fallback texts. Keys are trimmed of surrounding whitespace but
 * matched case-sensitively, and the rows list which other keys fall back.
 */
#include <gtest/gtest.h>

#include "diagnostics/backup.h"
#include "diagnostics/dispatcher.h"
#include "diagnostics/fixed_answers.h"
#include "diagnostics/guides.h"
#include "diagnostics/storage.h"
#include "fake_probes.h"
#include "security/protection_status.h"

namespace talverine {
namespace {

Settings testSettings() {
  Settings s;
  s.supportHost = "localhost";
  s.reachabilityTarget = "127.0.0.1";
  return s;
}

// A machine whose readings give each measured answer something to say.
testing::FakeProbes machine() {
  testing::FakeProbes p;
  // 100 of 1000 means 90 % of the disk is used, given the free-then-total order seen in the
  // slowness tests' technical line.
  p.disk = platform::DiskSpace{100, 1000};
  p.providers[platform::kProviderAntivirus] = 0;
  return p;
}

// Chooses how expectedFor produces the reference answer for a row.
enum class Answer { fixed, connection, storage, backup, security, fallback };

struct GuideCase {
  const char* guideKey;
  Answer answer;
  const char* contextKey;  // for Answer::fixed: whose fixed answer
  std::vector<Action> actions;
};

// gtest uses this to name a parameter in failure output; the key is quoted so that rows such as "
// wifi " stay readable.
void PrintTo(const GuideCase& c, std::ostream* os) {
  *os << '"' << c.guideKey << '"';
}

// These lists are shared: bluetooth reuses the usb fixed answer and downloads reuses the file one,
// so those rows share both contextKey and actions.
const std::vector<Action> kUsb = {{"Recontrôler après l’avoir rebranché", "diagnose", "usb"}};
const std::vector<Action> kFile = {{"Chercher un document ou une photo", "file-search", ""}};
const std::vector<Action> kConnection = {{"Vérifier Internet", "diagnose", "internet"}};

// " wifi " and "\tsecurity\n" show that whitespace is trimmed. "Wifi" shows that case matters.
// "printer", "virus", "health" and "file" are not guide keys even though other code uses them.
const GuideCase kGuideCases[] = {
    {"usb", Answer::fixed, "usb", kUsb},
    {"bluetooth", Answer::fixed, "usb", kUsb},
    {"apps", Answer::fixed, "app", {{"Recontrôler la situation", "diagnose", "app"}}},
    {"sound", Answer::fixed, "sound", {{"Jouer un son de test", "sound-test", ""}}},
    {"camera", Answer::fixed, "camera", {{"Tester ma caméra", "camera-test", ""}}},
    {"microphone", Answer::fixed, "microphone", {{"Tester mon microphone", "microphone-test", ""}}},
    {"printers", Answer::fixed, "printer", {{"Imprimer une page de test", "print-test", ""}}},
    {"update", Answer::fixed, "update", {{"Recontrôler plus tard", "diagnose", "health"}}},
    {"display",
     Answer::fixed,
     "display",
     {{"Agrandir seulement Talverine", "local-large-text", "1"},
      {"Continuer avec Morvelan", "url", "https://localhost/verifier?source=talverine&contexte=affichage"}}},
    {"documents", Answer::fixed, "file", kFile},
    {"downloads", Answer::fixed, "file", kFile},
    {"wifi", Answer::connection, "", kConnection},
    {" wifi ", Answer::connection, "", kConnection},
    {"network", Answer::connection, "", kConnection},
    {"airplane", Answer::connection, "", kConnection},
    {"storage", Answer::storage, "", {}},
    {"backup", Answer::backup, "", {}},
    {"security", Answer::security, "", {}},
    {"\tsecurity\n", Answer::security, "", {}},
    {"", Answer::fallback, "", {}},
    {"printer", Answer::fallback, "", {}},
    {"Wifi", Answer::fallback, "", {}},
    {"slow", Answer::fallback, "", {}},
    {"internet", Answer::fallback, "", {}},
    {"app", Answer::fallback, "", {}},
    {"health", Answer::fallback, "", {}},
    {"virus", Answer::fallback, "", {}},
    {"file", Answer::fallback, "", {}},
};

// Each branch uses its own fresh machine(), so probe calls already made by guideResult cannot
// change the expected answer.
Result expectedFor(const GuideCase& c, const Settings& settings, const Profile& profile) {
  testing::FakeProbes probes = machine();
  Result r;
  switch (c.answer) {
    case Answer::fixed:
      return *fixedAnswer(c.contextKey, settings);
    // A connection guide does not run the internet check itself; it answers "check" and offers one
    // action that starts the internet diagnosis.
    case Answer::connection:
      r.level = "check";
      r.title = "On vérifie la connexion ici";
      r.summary = "Talverine va regarder si l’ordinateur voit le réseau et si Internet répond.";
      r.actions = c.actions;
      return r;
    case Answer::storage:
      return diagStorage(probes, settings, profile);
    case Answer::backup:
      return diagBackup(probes, settings, profile);
    case Answer::security:
      // The security answer takes no profile, unlike the storage and backup diagnoses.
      return securityHealthCheck(probes, settings);
    // Breaks out of the switch to the shared fallback text below.
    case Answer::fallback:
      break;
  }
  r.level = "unknown";
  r.title = "Je reste avec vous dans Talverine";
  r.summary =
      "Décrivez simplement ce que vous voyez et ce qui ne fonctionne plus. Je vous proposerai une seule étape à la "
      "fois.";
  return r;
}

class Guide : public ::testing::TestWithParam<GuideCase> {};

// The whole Result is compared first; the actions are then compared on their own so that a
// mismatch there gives a clearer message.
TEST_P(Guide, AnswersWithItsRow) {
  const GuideCase& c = GetParam();
  const Settings settings = testSettings();
  const Profile profile;
  testing::FakeProbes probes = machine();
  const Result r = guideResult(c.guideKey, probes, settings, profile);
  EXPECT_EQ(r, expectedFor(c, settings, profile));
  if (!c.actions.empty()) {
    EXPECT_EQ(r.actions, c.actions);
  }
  // A fallback answer must offer no action at all.
  if (c.answer == Answer::fallback) {
    EXPECT_TRUE(r.actions.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, Guide, ::testing::ValuesIn(kGuideCases));

TEST(GuideThroughDispatcher, PrefixLeadsToTheGuides) {
  const Settings settings = testSettings();
  const Profile profile;
  // Each call builds a new machine so that no run sees readings or calls left over from an earlier
  // run.
  const auto run = [&](const std::string& key) {
    testing::FakeProbes probes = machine();
    return diagnose(key, profile, probes, settings);
  };
  // The prefix is stripped and the rest is handled as a guide key: guide-security matches the
  // "virus" diagnosis and guide-downloads matches "file".
  EXPECT_EQ(run("guide-security"), run("virus"));
  EXPECT_EQ(run("guide-downloads"), run("file"));
  EXPECT_EQ(run("guide-usb"), run("usb"));
  // An empty remainder falls back, and " wifi " after the prefix is trimmed into the connection
  // guide.
  EXPECT_EQ(run("guide-").title, "Je reste avec vous dans Talverine");
  EXPECT_EQ(run("guide- wifi ").title, "On vérifie la connexion ici");
  // These counts tell the two answers apart: the virus answer carries two checks and the health
  // answer four, one per area.
  EXPECT_EQ(run("virus").checks.size(), 2u);
  EXPECT_EQ(run("health").checks.size(), 4u);
}

}  // namespace
}  // namespace talverine
