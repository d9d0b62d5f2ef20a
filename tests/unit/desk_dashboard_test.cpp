#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "desk/dashboard.h"
#include "fake_probes.h"

namespace talverine {
namespace {

using testing::FakeProbes;

Settings testSettings() {
  Settings s;
  s.supportHost = "localhost";
  s.reachabilityTarget = "127.0.0.1";
  return s;
}

// Every card "good": light memory, a roomy disk, a link that answers, both
// protections reported active.
FakeProbes healthyProbes() {
  FakeProbes p;
  p.memory = {platform::MemoryStatus{40, 8ull << 30, 5ull << 30}};
  p.disk = platform::DiskSpace{500, 1000};
  p.interfaces = platform::InterfaceList{{{"lo", true, true, 2}, {"eth0", true, false, 1}}};
  p.connections["127.0.0.1"] = {FakeProbes::accepted(std::chrono::milliseconds(12))};
  p.providers[platform::kProviderAntivirus] = 0;
  p.providers[platform::kProviderFirewall] = 0;
  return p;
}

struct CardCase {
  const char* name;
  std::function<void(FakeProbes&)> change;
  size_t card;  // 0 slow, 1 storage, 2 internet, 3 virus
  const char* status;
  const char* summary;
};

void PrintTo(const CardCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr const char* kMemoryGood = "La place de travail de l’ordinateur est confortable.";
constexpr const char* kMemoryBusy = "La place de travail commence à être bien occupée.";
constexpr const char* kMemoryFull = "La place de travail est presque pleine. Cela peut ralentir l’ordinateur.";
constexpr const char* kSpaceUnreadable = "Je n’ai pas pu mesurer la place disponible.";
constexpr const char* kSpaceVeryLow = "Il reste très peu de place. Cela peut gêner l’ordinateur.";
constexpr const char* kSpaceLow = "La place disponible commence à diminuer.";
constexpr const char* kSpaceEnough = "Il reste suffisamment de place pour vos fichiers.";
constexpr const char* kNoLink = "Je ne vois pas de connexion active pour le moment.";

auto memoryLoad(uint32_t percent) {
  return [percent](FakeProbes& p) { p.memory = {platform::MemoryStatus{percent, 8ull << 30, 1ull << 30}}; };
}
auto freeOf(uint64_t freeBytes, uint64_t totalBytes) {
  return [=](FakeProbes& p) { p.disk = platform::DiskSpace{freeBytes, totalBytes}; };
}
auto interfaces(std::vector<platform::NetworkInterface> list, std::string error = "") {
  return [=](FakeProbes& p) {
    if (error.empty()) {
      p.interfaces = platform::InterfaceList{list};
    } else {
      p.interfaces = Error{error};
    }
  };
}
auto providers(int64_t antivirus, int64_t firewall) {
  return [=](FakeProbes& p) {
    p.providers[platform::kProviderAntivirus] = antivirus;
    p.providers[platform::kProviderFirewall] = firewall;
  };
}

const CardCase kCardCases[] = {
    {"Memory77", memoryLoad(77), 0, "good", kMemoryGood},
    {"Memory78", memoryLoad(78), 0, "check", kMemoryBusy},
    {"Memory91", memoryLoad(91), 0, "check", kMemoryBusy},
    {"Memory92", memoryLoad(92), 0, "bad", kMemoryFull},
    {"MemoryUnreadable", [](FakeProbes& p) { p.memory = {Error{"illisible"}}; }, 0, "check",
     "Je n’ai pas pu lire cet indicateur pour le moment."},
    {"FreeSixPointNinePercent", freeOf(69, 1000), 1, "bad", kSpaceVeryLow},
    {"FreeSevenPercent", freeOf(70, 1000), 1, "check", kSpaceLow},
    {"FreeJustUnderFifteen", freeOf(149, 1000), 1, "check", kSpaceLow},
    {"FreeFifteenPercent", freeOf(150, 1000), 1, "good", kSpaceEnough},
    {"FreeSevenPercentOfHugeDisk", freeOf(7ull << 50, 100ull << 50), 1, "check", kSpaceLow},
    {"DiskTotalZero", freeOf(0, 0), 1, "check", kSpaceUnreadable},
    {"DiskUnreadable", [](FakeProbes& p) { p.disk = Error{"illisible"}; }, 1, "check", kSpaceUnreadable},
    {"OnlyLoopback", interfaces({{"lo", true, true, 2}}), 2, "bad", kNoLink},
    {"InterfaceDownOrWithoutAddress", interfaces({{"eth0", false, false, 1}, {"wlan0", true, false, 0}}), 2, "bad",
     kNoLink},
    {"InterfaceListFails", interfaces({{"eth0", true, false, 1}}, "illisible"), 2, "bad", kNoLink},
    {"LinkButNoAnswer", [](FakeProbes& p) { p.connections.clear(); }, 2, "check",
     "Votre ordinateur voit le réseau, mais Internet n’a pas répondu à ce contrôle."},
    {"ProtectionDanger", providers(3, 0), 3, "bad", "Une protection demande votre attention"},
    {"ProtectionUnconfirmed", providers(0, 1), 3, "check", "Je n’ai pas pu confirmer toutes les protections"},
};

class DashboardCard : public ::testing::TestWithParam<CardCase> {};

TEST_P(DashboardCard, StatusAndSentence) {
  const CardCase& c = GetParam();
  FakeProbes probes = healthyProbes();
  c.change(probes);
  const DashboardSnapshot s = dashboardSnapshot(probes, testSettings(), Profile{});
  ASSERT_EQ(s.items.size(), 4u);
  EXPECT_EQ(s.items[c.card].status, c.status);
  EXPECT_EQ(s.items[c.card].summary, c.summary);
  for (size_t i = 0; i < s.items.size(); ++i) {
    if (i != c.card) {
      EXPECT_EQ(s.items[i].status, "good") << s.items[i].key;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, DashboardCard, ::testing::ValuesIn(kCardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dashboard, CardsInOrderAndOneReachabilityDial) {
  FakeProbes probes = healthyProbes();
  const DashboardSnapshot s = dashboardSnapshot(probes, testSettings(), Profile{});
  const std::vector<DashboardItem> expected = {
      {"slow", "🐢", "Vitesse de l’ordinateur", "good", kMemoryGood},
      {"storage", "📦", "Place pour vos fichiers", "good", kSpaceEnough},
      {"internet", "🌐", "Internet", "good", "Internet répond depuis cet ordinateur."},
      {"virus", "\xF0\x9F\x9B\xA1\xEF\xB8\x8F", "Protection", "good", "Vos protections principales semblent actives"},
  };
  EXPECT_EQ(s.items, expected);
  ASSERT_EQ(probes.connectCalls.size(), 1u);
  EXPECT_EQ(probes.connectCalls[0].host, "127.0.0.1");
  EXPECT_EQ(probes.connectCalls[0].port, 443);
  EXPECT_EQ(probes.connectCalls[0].timeout, std::chrono::milliseconds(1700));
}

TEST(Dashboard, NoLinkMeansNoConnectionAttempt) {
  FakeProbes probes = healthyProbes();
  probes.interfaces = platform::InterfaceList{{{"lo", true, true, 2}}};
  dashboardSnapshot(probes, testSettings(), Profile{});
  EXPECT_TRUE(probes.connectCalls.empty());
}

TEST(Dashboard, HeadlineCountsThePointsNeedingAttention) {
  struct Case {
    const char* name;
    std::vector<std::function<void(FakeProbes&)>> changes;
    const char* digitalEase;
    const char* headline;
    const char* summary;
  };
  const Case cases[] = {
      {"NoneAccompanied",
       {},
       "accompanied",
       "Tout semble prêt pour le moment",
       "Je reste avec vous : choisissez simplement un point et je vous montrerai une seule chose à faire à la "
       "fois."},
      {"NoneOnTheirOwn",
       {},
       "comfortable",
       "Tout semble prêt pour le moment",
       "Talverine a regardé quelques points simples sans modifier votre ordinateur."},
      {"One",
       {memoryLoad(80)},
       "accompanied",
       "Un point mérite votre attention",
       "Je vous montre lequel. Vous n’avez aucun menu à chercher."},
      {"Three",
       {memoryLoad(95), freeOf(1, 100), providers(7, 0)},
       "some-help",
       "3 points méritent votre attention",
       "Choisissez simplement une carte : Talverine vous explique quoi faire, ici."},
      {"Four",
       {memoryLoad(95), freeOf(1, 100), interfaces({}), providers(2, 2)},
       "some-help",
       "4 points méritent votre attention",
       "Choisissez simplement une carte : Talverine vous explique quoi faire, ici."},
  };
  for (const Case& c : cases) {
    FakeProbes probes = healthyProbes();
    for (const auto& change : c.changes) change(probes);
    Profile profile;
    profile.digitalEase = c.digitalEase;
    const DashboardSnapshot s = dashboardSnapshot(probes, testSettings(), profile);
    EXPECT_EQ(s.headline, c.headline) << c.name;
    EXPECT_EQ(s.summary, c.summary) << c.name;
  }
}

TEST(Dashboard, JsonKeysInFieldOrder) {
  DashboardSnapshot s{"h", "s", {{"slow", "i", "t", "good", ""}}};
  EXPECT_EQ(toJson(s).dump(),
            R"({"headline":"h","summary":"s","items":[{"key":"slow","icon":"i","title":"t","status":"good",)"
            R"("summary":""}]})");
}

}  // namespace
}  // namespace talverine
