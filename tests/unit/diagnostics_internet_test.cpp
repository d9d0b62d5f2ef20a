/*
 * Tests diagInternet, which lists network interfaces, resolves the support host, then connects to
 * a reachability target and to the support site. It picks its answer from the first row that
 * applies. machine() builds a FakeProbes where everything works except the failures named by a
 * Scenario bit set, and the cases cover the row order, the texts of each row and the check
 * details. They also cover the order and timeouts of the probes, the chart of five follow-up
 * timings and the technical line.
 */
#include <gtest/gtest.h>

#include "diagnostics/internet_check.h"
#include "fake_probes.h"

namespace talverine {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing::FakeProbes;

// kSite is both the name looked up and the host connected to at supportPort; kTarget is the
// address of the reachability probe.
constexpr const char* kSite = "support.test";
constexpr const char* kTarget = "192.0.2.53";

Settings settings() {
  Settings s;
  s.supportHost = kSite;
  s.supportPort = 8443;
  s.reachabilityTarget = kTarget;
  return s;
}

// What fails in a scenario; everything else works.
enum Scenario : unsigned { kAllWork = 0, kNoLink = 1, kNoLookup = 2, kNoInternet = 4, kNoSite = 8 };

// Each set bit removes one piece: kNoLink drops wlan0, kNoLookup leaves the site out of the
// lookups, and kNoInternet or kNoSite makes that host's single scripted connection refused. The
// refused target's 2500000 µs matches the "Internet=false 2500ms" in the technical test.
FakeProbes machine(unsigned failing) {
  FakeProbes probes;
  // Loopback is always present, so kNoLink shows that loopback alone does not count as an active
  // link.
  platform::InterfaceList list{{{"lo", true, true, 2}}};
  if (!(failing & kNoLink)) list.interfaces.push_back({"wlan0", true, false, 1});
  probes.interfaces = list;
  if (!(failing & kNoLookup)) probes.lookups[kSite] = Status{};
  probes.connections[kTarget] = {(failing & kNoInternet) ? FakeProbes::refused(microseconds(2500000))
                                                         : FakeProbes::accepted(microseconds(21400))};
  probes.connections[kSite] = {(failing & kNoSite) ? FakeProbes::refused(microseconds(1200))
                                                   : FakeProbes::accepted(microseconds(35600))};
  return probes;
}

// The default detail "simple" yields an empty technical line.
Result check(FakeProbes& probes, const std::string& detail = "simple") {
  Profile p;
  p.detail = detail;
  return diagInternet(probes, settings(), p);
}

struct RowCase {
  std::string name;
  unsigned scenario;
  std::string level;
  std::string title;
  std::vector<std::string> checkStatuses;
  std::vector<Action> actions;
};

// The plain recheck action that several rows share.
const Action kRecheck{"Recontrôler avec moi", "diagnose", "internet"};

TEST(Internet, FirstApplicableRowDecidesTheAnswer) {
  // The row names spell out the order of rows. No link is danger even when the site answers. A
  // failed lookup wins over a silent site. A silent target is acceptable when the site itself
  // answers, even after a failed lookup.
  const RowCase cases[] = {
      {"NoLinkEvenIfTheSiteAnswers",
       kNoLink,
       "danger",
       "Votre ordinateur ne voit pas de connexion active",
       {"bad", "good", "good"},
       {kRecheck}},
      {"NoLinkNothingAnswers",
       kNoLink | kNoLookup | kNoInternet | kNoSite,
       "danger",
       "Votre ordinateur ne voit pas de connexion active",
       {"bad", "bad", "check"},
       {kRecheck}},
      {"LinkButNoConnection",
       kNoInternet | kNoSite,
       "check",
       "Votre ordinateur voit le réseau, mais Internet ne répond pas",
       {"good", "bad", "check"},
       {{"Aucun autre appareil n’a Internet", "diagnose", "internet-box"},
        {"Un autre appareil a Internet", "diagnose", "internet-pc"},
        {"Je ne sais pas", "diagnose", "internet-box"}}},
      {"LookupFailureBeatsSiteFailure",
       kNoLookup | kNoSite,
       "check",
       "Internet répond, mais certains sites peuvent être difficiles à trouver",
       {"good", "good", "check"},
       {{"Me guider pour redémarrer la box", "diagnose", "internet-box"}, kRecheck}},
      {"OnlySiteSilent",
       kNoSite,
       "check",
       "Internet fonctionne, mais Morvelan n’a pas répondu",
       {"good", "good", "check"},
       {{"Recontrôler dans un instant", "diagnose", "internet"}}},
      {"AllAnswer", kAllWork, "good", "Votre connexion Internet répond", {"good", "good", "good"}, {}},
      {"TargetSilentButSiteAnswers",
       kNoInternet,
       "good",
       "Votre connexion Internet répond",
       {"good", "good", "good"},
       {}},
      {"SiteAnswersWithoutLookup",
       kNoLookup | kNoInternet,
       "good",
       "Votre connexion Internet répond",
       {"good", "good", "good"},
       {}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProbes probes = machine(c.scenario);
    const Result r = check(probes);
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.title, c.title);
    std::vector<std::string> statuses;
    for (const Check& ch : r.checks) statuses.push_back(ch.status);
    // Statuses come in the order link, Internet access, support site.
    EXPECT_EQ(statuses, c.checkStatuses);
    EXPECT_EQ(r.actions, c.actions);
    // Here only good answers carry a chart, because only in those rows did the site answer and its
    // follow-up timings succeed.
    EXPECT_EQ(r.charts.empty(), c.level != "good");
  }
}

TEST(Internet, EachRowCarriesItsTexts) {
  struct Case {
    unsigned scenario;
    std::string summary, why;
  };
  // kNoLookup alone reaches the lookup row, because the target and the site both answer.
  const Case cases[] = {
      {kNoLink, "Le problème semble se situer entre cet ordinateur et votre Wi‑Fi ou votre câble.",
       "Aucune liaison réseau active n’est visible pendant le test."},
      {kNoInternet | kNoSite, "On va déterminer si le problème vient de la box ou seulement de cet ordinateur.",
       "La liaison locale existe, mais aucun accès Internet n’a répondu."},
      {kNoLookup, "La connexion existe. Je vous conseille d’abord de redémarrer la box avant tout réglage technique.",
       "L’accès direct répond, mais la recherche du nom Morvelan a échoué."},
      {kNoSite, "Le problème semble limité à ce site ou temporaire.", "Les autres contrôles répondent correctement."},
      {kAllWork, "Votre ordinateur voit le réseau et arrive à joindre Internet.",
       "Les contrôles principaux ont répondu."},
  };
  for (const Case& c : cases) {
    FakeProbes probes = machine(c.scenario);
    const Result r = check(probes);
    EXPECT_EQ(r.summary, c.summary);
    EXPECT_EQ(r.why, c.why);
    // No row fills how.
    EXPECT_TRUE(r.how.empty());
  }
  // The dash of Wi‑Fi is the non-breaking hyphen U+2011.
  FakeProbes probes = machine(kNoLink);
  // The literal is split because a hex escape keeps reading hex digits, so "\x91Fi" would swallow
  // the F.
  EXPECT_NE(check(probes).summary.find("Wi\xE2\x80\x91"
                                       "Fi"),
            std::string::npos);
}

TEST(Internet, CheckDetailsNameWhatWasFound) {
  FakeProbes all = machine(kAllWork);
  EXPECT_EQ(check(all).checks, (std::vector<Check>{{"Lien entre votre ordinateur et le réseau", "good",
                                                    "Votre ordinateur voit une connexion active."},
                                                   {"Accès à Internet", "good", "Internet répond pendant ce contrôle."},
                                                   {"Morvelan", "good", "Morvelan répond correctement."}}));
  FakeProbes none = machine(kNoLink | kNoLookup | kNoInternet | kNoSite);
  // With nothing answering, the site check is only "check" while the link and access checks are
  // "bad".
  EXPECT_EQ(check(none).checks,
            (std::vector<Check>{{"Lien entre votre ordinateur et le réseau", "bad",
                                 "Je ne vois aucune connexion active pour le moment."},
                                {"Accès à Internet", "bad", "Internet ne répond pas pendant ce contrôle."},
                                {"Morvelan", "check", "Morvelan n’a pas répondu pendant ce contrôle."}}));
}

TEST(Internet, ProbesRunInOrderWithTheirTimeouts) {
  FakeProbes probes = machine(kAllWork);
  check(probes);
  ASSERT_EQ(probes.lookupCalls.size(), 1u);
  // One lookup of the site with a 2000 ms timeout.
  EXPECT_EQ(probes.lookupCalls[0], std::make_pair(std::string(kSite), milliseconds(2000)));
  // Seven connections: the target, the site once, then five timing probes to the site.
  ASSERT_EQ(probes.connectCalls.size(), 7u);
  EXPECT_EQ(probes.connectCalls[0].host, kTarget);
  // The target is always probed on port 443, while the site uses supportPort.
  EXPECT_EQ(probes.connectCalls[0].port, 443);
  EXPECT_EQ(probes.connectCalls[0].timeout, milliseconds(2500));
  EXPECT_EQ(probes.connectCalls[1].host, kSite);
  EXPECT_EQ(probes.connectCalls[1].port, 8443);
  EXPECT_EQ(probes.connectCalls[1].timeout, milliseconds(3000));
  for (size_t i = 2; i < 7; ++i) {
    EXPECT_EQ(probes.connectCalls[i].host, kSite);
    EXPECT_EQ(probes.connectCalls[i].timeout, milliseconds(2000));
  }
  // One 100 ms pause for each of the five timing probes.
  EXPECT_EQ(probes.pauses, std::vector<milliseconds>(5, milliseconds(100)));

  // A silent site is not timed again.
  FakeProbes silent = machine(kNoSite);
  check(silent);
  // When the first site connection fails, the five timing probes and their pauses are skipped.
  EXPECT_EQ(silent.connectCalls.size(), 2u);
  EXPECT_TRUE(silent.pauses.empty());
}

TEST(Internet, ChartNeedsTwoSuccessfulTimings) {
  const auto ok = FakeProbes::accepted;
  const auto no = [] { return FakeProbes::refused(); };
  struct Case {
    std::string name;
    std::vector<ConnectTiming> site;  // the first probe, then the five timings
    std::vector<Chart> charts;
  };
  // Only the five follow-up timings count, so the first probe's 30000 µs never appears. OneTiming
  // has a single success and gets no chart. TwoTimings gives 31250 µs → 31.25 ms and 29999 µs →
  // 29.999 ms, kept unrounded.
  const Case cases[] = {
      {"OneTiming", {ok(microseconds(30000)), no(), ok(microseconds(31000)), no(), no(), no()}, {}},
      {"TwoTimings",
       {ok(microseconds(30000)), no(), ok(microseconds(31250)), no(), ok(microseconds(29999)), no()},
       {{"Temps de réponse d’Internet", "ms", {31.25, 29.999}}}},
      {"FiveTimings",
       {ok(microseconds(30000)), ok(microseconds(1000)), ok(microseconds(2000)), ok(microseconds(3000)),
        ok(microseconds(4000)), ok(microseconds(5000))},
       {{"Temps de réponse d’Internet", "ms", {1, 2, 3, 4, 5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProbes probes = machine(kAllWork);
    // Replaces the site's one-entry list with the first probe plus five timings.
    probes.connections[kSite] = c.site;
    EXPECT_EQ(check(probes).charts, c.charts);
  }
}

TEST(Internet, TechnicalLineListsTheFindings) {
  struct Case {
    std::string name;
    unsigned scenario;
    std::vector<platform::NetworkInterface> interfaces;
    std::string technical;
  };
  // Times in the technical line are whole milliseconds to the nearest value: 1200 µs → 1, 21400 µs
  // → 21, 35600 µs → 36. The loopback entry is left out of the listed connections.
  const Case cases[] = {
      {"NoInterface",
       kNoLookup | kNoInternet | kNoSite,
       {},
       "Connexions=[] ; noms de sites=false ; Internet=false 2500ms ; Morvelan=false 1ms"},
      {"TwoInterfaces",
       kAllWork,
       {{"eth0", true, false, 2}, {"lo", true, true, 2}, {"wlan0", true, false, 1}},
       "Connexions=[eth0 wlan0] ; noms de sites=true ; Internet=true 21ms ; Morvelan=true 36ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProbes probes = machine(c.scenario);
    // Replaces the list machine() built, so NoInterface needs no kNoLink bit.
    probes.interfaces = platform::InterfaceList{c.interfaces};
    EXPECT_EQ(check(probes, "technical").technical, c.technical);
    FakeProbes plain = machine(c.scenario);
    // The same scenario with the "simple" detail gives an empty technical line.
    EXPECT_EQ(check(plain, "simple").technical, "");
  }
}

TEST(Internet, InterfaceListErrorCountsAsNoLink) {
  FakeProbes probes = machine(kAllWork);
  // An error while listing interfaces counts as no link, so the answer is danger even though every
  // other probe works.
  probes.interfaces = Error{"getifaddrs: échec"};
  EXPECT_EQ(check(probes).level, "danger");
}

}  // namespace
}  // namespace talverine
