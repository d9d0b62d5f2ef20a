/*
 * Checks the verdict securityHealthCheck builds from two provider readings, antivirus and
 * firewall, taken from a fake probe set, and how securityProviderHealth turns one raw value into a
 * status word. Each reading is either planted in the fake's provider map or left out, so that
 * reading fails. The verdict test fixes the level, title, summary, advice, both check lines, both
 * actions and the fields that must stay empty, so every wording change must be mirrored here.
 */
#include <gtest/gtest.h>

#include <optional>

#include "fake_probes.h"
#include "security/protection_status.h"

namespace talverine {
namespace {

using testing::FakeProbes;

// The detail line each provider's check must carry. statusOf maps these same texts back to the
// line's status.
constexpr const char* kAvUnclear = "Je n’ai pas reçu une réponse assez claire pour confirmer ce point.";
constexpr const char* kAvGood = "Votre protection antivirus est signalée comme active.";
constexpr const char* kAvBad = "Votre protection antivirus demande votre attention.";
constexpr const char* kFwUnclear = "Je n’ai pas reçu une réponse assez claire pour confirmer la protection réseau.";
constexpr const char* kFwGood = "La protection de votre connexion est signalée comme active.";
constexpr const char* kFwBad = "La protection de votre connexion demande votre attention.";

// kH1 is the advice expected for both the good and check levels; kH2 only for danger.
constexpr const char* kH1 =
    "Si votre peur vient d’un fichier précis, ne l’ouvrez pas et utilisez « Vérifier un fichier avec Morvelan ». Si "
    "vous remarquez des fenêtres inconnues, des fichiers renommés ou un comportement vraiment inhabituel, lancez "
    "l’analyse rapide dans Talverine.";
constexpr const char* kH2 =
    "Ne saisissez pas de mot de passe important et n’autorisez aucun programme inconnu. Lancez l’analyse rapide dans "
    "Talverine. Si le problème continue, poursuivez avec Morvelan.";

// A health value, or nothing for a reading that fails.
using Reading = std::optional<int64_t>;
constexpr Reading kFails = std::nullopt;

// One row: the two readings to plant, the overall level expected, and the detail line expected for
// each provider.
struct ProtectionCase {
  const char* name;
  Reading antivirus;
  Reading firewall;
  const char* level;
  const char* antivirusDetail;
  const char* firewallDetail;
};

void PrintTo(const ProtectionCase& c, std::ostream* os) {
  *os << c.name;
}

// 0 good, 1 not monitored, 2 poor, 3 paused; 7 is outside the table.
const ProtectionCase kProtectionCases[] = {
    {"BothGood", 0, 0, "good", kAvGood, kFwGood},
    {"FirewallFails", 0, kFails, "check", kAvGood, kFwUnclear},
    {"FirewallUnmonitored", 0, 1, "check", kAvGood, kFwUnclear},
    {"FirewallUnknownValue", 0, 7, "check", kAvGood, kFwUnclear},
    {"AntivirusUnmonitored", 1, 0, "check", kAvUnclear, kFwGood},
    {"AntivirusValueSeven", 7, 0, "check", kAvUnclear, kFwGood},
    {"BothFail", kFails, kFails, "check", kAvUnclear, kFwUnclear},
    {"AntivirusPaused", 3, 0, "danger", kAvBad, kFwGood},
    {"AntivirusPoorFirewallFails", 2, kFails, "danger", kAvBad, kFwUnclear},
    {"AntivirusFailsFirewallPoor", kFails, 2, "danger", kAvUnclear, kFwBad},
    {"FirewallPausedLowersGood", 0, 3, "danger", kAvGood, kFwBad},
    {"BothPoor", 2, 2, "danger", kAvBad, kFwBad},
};

// Derives a check line's status from its expected detail, so the table needs no status column. The
// good texts give good, the bad ones bad, and anything else, meaning the unclear texts, gives
// check.
std::string statusOf(const char* detail) {
  const std::string d = detail;
  if (d == kAvGood || d == kFwGood) return "good";
  if (d == kAvBad || d == kFwBad) return "bad";
  return "check";
}

// Going by the table, the level is good only when both readings are 0. A 2 or 3 from either
// provider gives danger and that provider's bad line, whatever the other says. Otherwise any 1,
// out-of-range value or failed reading gives check with the unclear line.
class ProtectionVerdict : public ::testing::TestWithParam<ProtectionCase> {};

TEST_P(ProtectionVerdict, LevelLinesTitleAndAdvice) {
  const ProtectionCase& c = GetParam();
  FakeProbes probes;
  // A reading left out of the map fails, which is how kFails is played; the ProviderStatus test
  // relies on the same.
  if (c.antivirus) probes.providers[platform::kProviderAntivirus] = *c.antivirus;
  if (c.firewall) probes.providers[platform::kProviderFirewall] = *c.firewall;
  Settings settings;
  // The host reappears in the second action's address, which is compared in full below.
  settings.supportHost = "localhost";

  const Result r = securityHealthCheck(probes, settings);

  EXPECT_EQ(r.level, c.level);
  const std::string level = c.level;
  EXPECT_EQ(r.title, level == "good"    ? "Vos protections principales semblent actives"
                     : level == "check" ? "Je n’ai pas pu confirmer toutes les protections"
                                        : "Une protection demande votre attention");
  EXPECT_EQ(r.summary,
            level == "good" ? "Talverine a lu les indicateurs de protection directement, sans vous envoyer "
                              "dans une autre fenêtre."
            : level == "check"
                ? "Cela ne signifie pas qu’un virus est présent. Un des indicateurs n’a simplement pas donné "
                  "une réponse claire."
                : "Cela ne prouve pas qu’un virus est présent, mais il ne faut pas ignorer ce signal.");
  EXPECT_EQ(r.how, level == "danger" ? kH2 : kH1);
  EXPECT_EQ(r.why,
            "Talverine vérifie directement les indicateurs de protection au lieu de vous envoyer dans un écran "
            "technique.");
  const std::vector<Check> lines = {{"Protection antivirus", statusOf(c.antivirusDetail), c.antivirusDetail},
                                    {"Protection réseau", statusOf(c.firewallDetail), c.firewallDetail}};
  EXPECT_EQ(r.checks, lines);
  const std::vector<Action> actions = {
      {"Lancer une analyse rapide", "security-scan", "quick"},
      {"Vérifier un fichier avec Morvelan", "url", "https://localhost/antivirus?source=talverine"}};
  EXPECT_EQ(r.actions, actions);
  // Fields the verdict does not fill must stay empty.
  EXPECT_TRUE(r.technical.empty() && r.charts.empty() && r.contextKey.empty() && r.profileHint.empty() &&
              r.steps.empty());
}

INSTANTIATE_TEST_SUITE_P(AntivirusByFirewall, ProtectionVerdict, ::testing::ValuesIn(kProtectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The values 0 to 3 each get their own word. 4, 7 and a planted -1 all become unknown, and the
// call still succeeds: a planted value is never a failed reading. Only a provider missing from the
// map makes the call fail, with the fixed error text.
TEST(ProviderStatus, HealthValuesAndFailedReadings) {
  const std::pair<int64_t, const char*> table[] = {{0, "good"},    {1, "unmonitored"}, {2, "poor"},    {3, "snooze"},
                                                   {4, "unknown"}, {7, "unknown"},     {-1, "unknown"}};
  for (const auto& [health, text] : table) {
    FakeProbes probes;
    probes.providers[platform::kProviderAntivirus] = health;
    const Expected<ProviderStatus> s = securityProviderHealth(probes, platform::kProviderAntivirus);
    ASSERT_TRUE(s.ok()) << health;
    EXPECT_EQ(s->status, text) << health;
  }
  FakeProbes probes;  // no firewall reading: it fails
  const Expected<ProviderStatus> s = securityProviderHealth(probes, platform::kProviderFirewall);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "état de sécurité indisponible");
}

}  // namespace
}  // namespace talverine
