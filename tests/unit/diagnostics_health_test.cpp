/*
 * Tests how healthOverview folds four area answers (speed, storage, internet, protection) into one
 * answer, and how diagHealth feeds it the real diagnoses. The overview turns each area's title
 * into the detail of a check and maps the area's level to a status. It drops the areas' texts,
 * charts and actions and always offers the same four follow-up actions. Its level is "danger" if
 * any area is danger and "good" only if all four are good; every other mix, including unknown
 * areas, gives "check".
 */
#include <gtest/gtest.h>

#include "diagnostics/health_overview.h"
#include "diagnostics/internet_check.h"
#include "diagnostics/slowness.h"
#include "diagnostics/storage.h"
#include "fake_probes.h"
#include "security/protection_status.h"

namespace talverine {
namespace {

// Fills summary, technical, a chart and an action so that the test can show the overview drops
// every one of them.
Result answer(const char* level, const char* title) {
  Result r;
  r.level = level;
  r.title = title;
  r.summary = "dropped by the overview";
  r.technical = "dropped too";
  r.charts = {{"Processeur", "%", {10, 20}}};
  r.actions = {{"x", "diagnose", "x"}};
  return r;
}

// The levels of the four areas in overview order, then the expected overall level and title.
struct WalkCase {
  const char* name;
  const char* speed;
  const char* storage;
  const char* internet;
  const char* protection;
  const char* level;
  const char* title;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr const char* kGood = "Votre ordinateur ne montre pas de problème évident";
constexpr const char* kCheck = "Quelques points méritent votre attention";
constexpr const char* kDanger = "Au moins un point demande votre attention";

// LaterDangerWinsOverCheck shows that a check before a danger still ends as danger, so the
// overview does not just take the first level that is not good. AllUnknown shows that unknown
// areas never add up to good.
const WalkCase kWalkCases[] = {
    {"AllGood", "good", "good", "good", "good", "good", kGood},
    {"StorageCheckProtectionDanger", "good", "check", "good", "danger", "danger", kDanger},
    {"SpeedUnknown", "unknown", "good", "good", "good", "check", kCheck},
    {"DangerFirstThenCheck", "danger", "check", "unknown", "good", "danger", kDanger},
    {"LaterDangerWinsOverCheck", "check", "good", "danger", "good", "danger", kDanger},
    {"AllUnknown", "unknown", "unknown", "unknown", "unknown", "check", kCheck},
};

class HealthWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(HealthWalk, LevelChecksAndActions) {
  const WalkCase& c = GetParam();
  const Result r = healthOverview(answer(c.speed, "vitesse"), answer(c.storage, "place"),
                                  answer(c.internet, "internet"), answer(c.protection, "protection"));
  EXPECT_EQ(r.level, c.level);
  EXPECT_EQ(r.title, c.title);
  EXPECT_EQ(r.summary, "Choisissez le point qui vous concerne. Talverine vous guide ici.");
  EXPECT_EQ(r.why, "Talverine a regardé plusieurs indicateurs simples sans modifier votre ordinateur.");
  // The expected mapping: danger becomes bad, good stays good, and anything else, such as check or
  // unknown, becomes check.
  const auto status = [](const std::string& level) {
    return level == "danger" ? "bad" : level == "good" ? "good" : "check";
  };
  // Each check's detail is the title that answer() received for that area.
  const std::vector<Check> checks = {{"Vitesse de l’ordinateur", status(c.speed), "vitesse"},
                                     {"Place pour vos fichiers", status(c.storage), "place"},
                                     {"Internet", status(c.internet), "internet"},
                                     {"Protection", status(c.protection), "protection"}};
  EXPECT_EQ(r.checks, checks);
  // The action order differs from the check order: protection comes before storage.
  const std::vector<Action> actions = {{"Vérifier la vitesse", "diagnose", "slow"},
                                       {"Vérifier Internet", "diagnose", "internet"},
                                       {"Vérifier la protection", "diagnose", "virus"},
                                       {"Vérifier la place disponible", "diagnose", "storage"}};
  EXPECT_EQ(r.actions, actions);
  // Fields the overview leaves empty whatever its inputs are.
  EXPECT_TRUE(r.how.empty() && r.technical.empty() && r.charts.empty() && r.contextKey.empty() &&
              r.profileHint.empty() && r.steps.empty());
}

// Each instance is named after its row's name field.
INSTANTIATE_TEST_SUITE_P(Cases, HealthWalk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The four areas as the diagnoses themselves judge them on the same machine.
TEST(HealthOverview, LinesAreTheDiagnosesOwnVerdicts) {
  Settings settings;
  settings.supportHost = "localhost";
  settings.reachabilityTarget = "127.0.0.1";
  Profile profile;
  profile.detail = "technical";
  const auto machine = [] {
    testing::FakeProbes p;
    // A single error reading makes the processor load unmeasurable, so the speed diagnosis answers
    // unknown.
    p.times = {Error{"illisible"}};  // the processor cannot be measured
    p.disk = platform::DiskSpace{50, 1000};
    p.providers[platform::kProviderAntivirus] = 0;
    p.providers[platform::kProviderFirewall] = 2;
    return p;
  };
  testing::FakeProbes probes = machine();
  const Result r = diagHealth(probes, settings, profile);

  // Four fresh machines, so each direct diagnosis reads the same fake values that diagHealth read.
  testing::FakeProbes a = machine(), b = machine(), c = machine(), d = machine();
  const Result parts[] = {diagSlow(a, settings, profile), diagStorage(b, settings, profile),
                          diagInternet(c, settings, profile), securityHealthCheck(d, settings)};
  ASSERT_EQ(r.checks.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Checks are in the order speed, storage, internet, protection, matching the parts array.
    EXPECT_EQ(r.checks[i].detail, parts[i].title) << i;
    EXPECT_EQ(r.checks[i].status, statusForLevel(parts[i].level)) << i;
  }
  // The unknown speed verdict shows up in the overview as "check".
  EXPECT_EQ(r.checks[0].status, "check");
  EXPECT_EQ(r.checks[0].detail, "Je n’ai pas pu mesurer la charge");
  EXPECT_EQ(r.level, "danger");  // the firewall reports poor
  // The profile asks for technical detail, yet the overview still carries no technical line or
  // chart.
  EXPECT_TRUE(r.technical.empty() && r.charts.empty());
}

}  // namespace
}  // namespace talverine
