/*
 * Tests diagSlow, which takes a baseline processor reading and eight samples 300 ms apart. It sets
 * the level from the mean processor load (65 or more is check, 85 or more is bad) and the mean
 * memory use (78 or more is check, 92 or more is bad). The level is danger if any check is bad,
 * check if any is check, and good otherwise. After sampling it times four connections to the
 * support site. Disk space and those times feed only charts and the technical line, never the
 * level. A failed processor reading stops everything with an unknown answer, while failed memory
 * readings count as zero.
 */
#include <gtest/gtest.h>

#include "diagnostics/answer.h"
#include "diagnostics/slowness.h"
#include "fake_probes.h"

namespace talverine {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing::FakeProbes;

constexpr uint64_t kGiB = 1ull << 30;

// Connections go to this host and port; no reachability target is set.
Settings supportSite() {
  Settings s;
  s.supportHost = "support.test";
  s.supportPort = 8443;
  return s;
}

Profile withDetail(const std::string& detail) {
  Profile p;
  p.detail = detail;
  return p;
}

// A machine whose eight processor and memory samples are the given values.
FakeProbes machine(const std::vector<double>& processor, const std::vector<uint32_t>& memory) {
  FakeProbes probes;
  probes.processorLoads(processor);
  // 16 GiB total and 7.5 GiB available, shown as "16.0 Go" and "7.5 Go" in the technical line.
  probes.memoryLoads(memory, 16 * kGiB, 7 * kGiB + kGiB / 2);
  // 40 of 100 GiB free means 60 % used, the disk share that appears when a test keeps this
  // default.
  probes.disk = platform::DiskSpace{40 * kGiB, 100 * kGiB};
  return probes;
}

// Default samples of 30 % processor and 50 % memory, both under their first thresholds.
const std::vector<double> kQuietProcessor(8, 30);
const std::vector<uint32_t> kRoomyMemory(8, 50);

struct LevelCase {
  std::string name;
  std::vector<double> processor;
  std::vector<uint32_t> memory;
  std::string level;
  Check processorCheck;
  Check memoryCheck;
};

class SlownessLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SlownessLevels, MeansDecideLevelAndChecks) {
  const LevelCase& c = GetParam();
  FakeProbes probes = machine(c.processor, c.memory);
  const Result r = diagSlow(probes, supportSite(), Profile{});
  EXPECT_EQ(r.level, c.level);
  ASSERT_EQ(r.checks.size(), 2u);
  EXPECT_EQ(r.checks[0], c.processorCheck);
  EXPECT_EQ(r.checks[1], c.memoryCheck);
}

// The texts used whenever a mean stays below its first threshold.
const Check kProcessorQuiet{"Travail demandé", "good",
                            "L’ordinateur n’est pas fortement sollicité pendant ce contrôle."};
const Check kMemoryRoomy{"Place disponible pour travailler", "good",
                         "Il reste assez de place pour garder des applications ouvertes."};

// The boundaries are inclusive: a processor mean of 65 gives check and 64.9 stays good. 84.9 is
// still check, though its text rounds to 85. 85 is bad. Memory at 92 is bad and makes the level
// danger, while 7×92+91 averages 91.875 and stays check with "92 %". The varying row sums to 520,
// a mean of 65, so the single 100 sample does not decide the result.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SlownessLevels,
    ::testing::Values(
        LevelCase{"AllQuiet", kQuietProcessor, kRoomyMemory, "good", kProcessorQuiet, kMemoryRoomy},
        LevelCase{"ProcessorExactly65",
                  std::vector<double>(8, 65),
                  kRoomyMemory,
                  "check",
                  {"Travail demandé", "check", "La charge moyenne est d’environ 65 %."},
                  kMemoryRoomy},
        LevelCase{"ProcessorJustBelow65", std::vector<double>(8, 64.9), kRoomyMemory, "good", kProcessorQuiet,
                  kMemoryRoomy},
        LevelCase{"Processor84_9AndMemory92",
                  std::vector<double>(8, 84.9),
                  std::vector<uint32_t>(8, 92),
                  "danger",
                  {"Travail demandé", "check", "La charge moyenne est d’environ 85 %."},
                  {"Place disponible pour travailler", "bad", "Environ 92 % de la place de travail est occupée."}},
        LevelCase{"ProcessorExactly85",
                  std::vector<double>(8, 85),
                  kRoomyMemory,
                  "danger",
                  {"Travail demandé", "bad", "La charge moyenne est d’environ 85 %."},
                  kMemoryRoomy},
        // Memory samples are whole percents: eight of them average 77.875 at most below 78.
        LevelCase{"MemoryJustBelow78",
                  kQuietProcessor,
                  {78, 78, 78, 78, 78, 78, 78, 77},
                  "good",
                  kProcessorQuiet,
                  kMemoryRoomy},
        LevelCase{"MemoryExactly78",
                  kQuietProcessor,
                  std::vector<uint32_t>(8, 78),
                  "check",
                  kProcessorQuiet,
                  {"Place disponible pour travailler", "check", "Environ 78 % de la place de travail est occupée."}},
        LevelCase{"MemoryMeanJustBelow92",
                  kQuietProcessor,
                  {92, 92, 92, 92, 92, 92, 92, 91},
                  "check",
                  kProcessorQuiet,
                  {"Place disponible pour travailler", "check", "Environ 92 % de la place de travail est occupée."}},
        LevelCase{"ProcessorSamplesVaryAroundMean",
                  {0, 100, 40, 90, 70, 80, 60, 80},
                  kRoomyMemory,
                  "check",
                  {"Travail demandé", "check", "La charge moyenne est d’environ 65 %."},
                  kMemoryRoomy}),
    [](const auto& info) { return info.param.name; });

TEST(Slowness, LevelTextsAndActionsFollowTheVerdict) {
  struct Case {
    std::vector<double> processor;
    std::vector<uint32_t> memory;
    std::string title, summary, why;
  };
  // A mean of 90 gives the danger texts, 70 gives the check texts and the quiet default gives the
  // good texts.
  const Case cases[] = {
      {std::vector<double>(8, 90), kRoomyMemory, "Votre ordinateur manque de marge en ce moment",
       "Une des mesures reste presque au maximum et peut expliquer la lenteur.",
       "L’ordinateur a très peu de marge pour accepter de nouvelles tâches."},
      {std::vector<double>(8, 70), kRoomyMemory, "Votre ordinateur travaille beaucoup",
       "Une charge élevée peut expliquer pourquoi il répond moins vite.",
       "Plusieurs tâches semblent se partager la place disponible."},
      {kQuietProcessor, kRoomyMemory, "Je ne vois pas de saturation évidente",
       "Les mesures restent dans une zone confortable pendant ce contrôle.",
       "Talverine a observé l’activité et la place de travail pendant quelques secondes sans modifier votre "
       "ordinateur."},
  };
  for (const Case& c : cases) {
    FakeProbes probes = machine(c.processor, c.memory);
    const Result r = diagSlow(probes, supportSite(), Profile{});
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.summary, c.summary);
    EXPECT_EQ(r.why, c.why);
    // The same two actions come with every level.
    EXPECT_EQ(r.actions, (std::vector<Action>{{"Voir ce qui occupe le plus de place", "diagnose", "processes"},
                                              {"Recontrôler avec moi", "diagnose", "slow"}}));
    EXPECT_TRUE(r.how.empty());
    EXPECT_TRUE(r.contextKey.empty());
  }
}

TEST(Slowness, SamplesEightTimesAndTimesFourConnectionsToTheSupportSite) {
  FakeProbes probes = machine(kQuietProcessor, kRoomyMemory);
  diagSlow(probes, supportSite(), Profile{});
  EXPECT_EQ(probes.timesCalls, 9);  // a baseline and eight samples
  // Four connections, each to the support host at supportPort with a 1500 ms timeout.
  ASSERT_EQ(probes.connectCalls.size(), 4u);
  for (const auto& call : probes.connectCalls) {
    EXPECT_EQ(call.host, "support.test");
    EXPECT_EQ(call.port, 8443);
    EXPECT_EQ(call.timeout, milliseconds(1500));
  }
  // Eight sampling intervals, then a pause after each connection.
  std::vector<milliseconds> expected(8, milliseconds(300));
  // All eight 300 ms sampling pauses come before the four 80 ms connection pauses, so the
  // connections run only after sampling ends.
  expected.insert(expected.end(), 4, milliseconds(80));
  EXPECT_EQ(probes.pauses, expected);
}

TEST(Slowness, ChartsDependOnDiskAndSuccessfulConnections) {
  struct Case {
    std::string name;
    Expected<platform::DiskSpace> disk;
    std::vector<ConnectTiming> connections;
    std::vector<std::string> chartTitles;
  };
  const auto ok = FakeProbes::accepted;
  const auto no = [] { return FakeProbes::refused(); };
  // The time chart needs at least two successful connections, in any positions. The disk chart
  // disappears when the total is zero or the disk reading fails.
  const Case cases[] = {
      {"AllMeasured",
       platform::DiskSpace{25 * kGiB, 100 * kGiB},
       {ok(microseconds(12000)), ok(microseconds(15500)), no(), ok(microseconds(9000))},
       {"Travail demandé à l’ordinateur", "Place de travail occupée", "Espace occupé pour vos fichiers",
        "Temps de réponse d’Internet"}},
      {"TwoConnections",
       platform::DiskSpace{25 * kGiB, 100 * kGiB},
       {no(), ok(microseconds(12000)), no(), ok(microseconds(9000))},
       {"Travail demandé à l’ordinateur", "Place de travail occupée", "Espace occupé pour vos fichiers",
        "Temps de réponse d’Internet"}},
      {"OneConnection",
       platform::DiskSpace{25 * kGiB, 100 * kGiB},
       {no(), ok(microseconds(12000)), no(), no()},
       {"Travail demandé à l’ordinateur", "Place de travail occupée", "Espace occupé pour vos fichiers"}},
      {"NoConnection",
       platform::DiskSpace{25 * kGiB, 100 * kGiB},
       {no()},
       {"Travail demandé à l’ordinateur", "Place de travail occupée", "Espace occupé pour vos fichiers"}},
      {"DiskTotalZero",
       platform::DiskSpace{0, 0},
       {no()},
       {"Travail demandé à l’ordinateur", "Place de travail occupée"}},
      {"DiskFailed", Error{"illisible"}, {no()}, {"Travail demandé à l’ordinateur", "Place de travail occupée"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProbes probes = machine(kQuietProcessor, kRoomyMemory);
    probes.disk = c.disk;
    probes.connections["support.test"] = c.connections;
    const Result r = diagSlow(probes, supportSite(), Profile{});
    std::vector<std::string> titles;
    for (const Chart& chart : r.charts) titles.push_back(chart.title);
    EXPECT_EQ(titles, c.chartTitles);
    EXPECT_EQ(r.level, "good");  // neither the disk nor the connections change the verdict
  }
}

TEST(Slowness, ChartValuesAreTheSamplesTheDiskShareAndTheSuccessfulTimes) {
  FakeProbes probes = machine({10, 20, 30, 40, 50, 60, 70, 80}, {50, 51, 52, 53, 54, 55, 56, 57});
  probes.disk = platform::DiskSpace{25 * kGiB, 100 * kGiB};
  probes.connections["support.test"] = {FakeProbes::accepted(microseconds(12345)), FakeProbes::refused(),
                                        FakeProbes::accepted(microseconds(9001)), FakeProbes::refused()};
  const Result r = diagSlow(probes, supportSite(), Profile{});
  ASSERT_EQ(r.charts.size(), 4u);
  // Charts hold the raw samples, the disk share 100−25 = 75 %, and the successful times in
  // milliseconds with fractions: 12345 µs → 12.345.
  EXPECT_EQ(r.charts[0], (Chart{"Travail demandé à l’ordinateur", "%", {10, 20, 30, 40, 50, 60, 70, 80}}));
  EXPECT_EQ(r.charts[1], (Chart{"Place de travail occupée", "%", {50, 51, 52, 53, 54, 55, 56, 57}}));
  EXPECT_EQ(r.charts[2], (Chart{"Espace occupé pour vos fichiers", "%", {75}}));
  EXPECT_EQ(r.charts[3], (Chart{"Temps de réponse d’Internet", "ms", {12.345, 9.001}}));
}

TEST(Slowness, FailedProcessorReadingAnswersUnknownAndMeasuresNothingElse) {
  // A failure at the first reading or at a later one gives the same unknown answer.
  for (const size_t failingReading : {0u, 4u}) {
    SCOPED_TRACE(failingReading);
    FakeProbes probes = machine(kQuietProcessor, kRoomyMemory);
    probes.times[failingReading] = Error{"compteurs illisibles"};
    const Result r = diagSlow(probes, supportSite(), withDetail("technical"));
    EXPECT_EQ(r, answer("unknown", "Je n’ai pas pu mesurer la charge", "Cela ne veut pas dire qu’il y a une panne.",
                        "L’ordinateur n’a pas répondu à cette mesure.", {{"Réessayer", "diagnose", "slow"}}));
    // No connection is attempted once a processor reading fails.
    EXPECT_TRUE(probes.connectCalls.empty());
  }
}

TEST(Slowness, TechnicalLineOnlyForTechnicalDetail) {
  struct Case {
    std::string detail;
    Expected<platform::DiskSpace> disk;
    std::string technical;
  };
  // A failed disk reading shows as 0 %. The detail must match exactly, so "Technical" gets no
  // technical line.
  const Case cases[] = {
      {"technical", platform::DiskSpace{25 * kGiB, 100 * kGiB},
       "Processeur moyen 30 % ; mémoire 50 % ; mémoire totale 16.0 Go ; disponible 7.5 Go ; disque utilisé 75 %"},
      {"technical", Error{"illisible"},
       "Processeur moyen 30 % ; mémoire 50 % ; mémoire totale 16.0 Go ; disponible 7.5 Go ; disque utilisé 0 %"},
      {"simple", platform::DiskSpace{25 * kGiB, 100 * kGiB}, ""},
      {"Technical", platform::DiskSpace{25 * kGiB, 100 * kGiB}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    FakeProbes probes = machine(kQuietProcessor, kRoomyMemory);
    probes.disk = c.disk;
    EXPECT_EQ(diagSlow(probes, supportSite(), withDetail(c.detail)).technical, c.technical);
  }
}

TEST(Slowness, FailedMemoryReadingsCountAsZeroAndKeepTheLastGoodSizes) {
  FakeProbes probes = machine(kQuietProcessor, {});
  // One good reading and then an error: the later samples count as 0, so the mean is 80/8 = 10.
  // The sizes come from the last good reading, so 2.0 Go available.
  probes.memory = {platform::MemoryStatus{80, 16 * kGiB, 2 * kGiB}, Error{"illisible"}};
  const Result r = diagSlow(probes, supportSite(), withDetail("technical"));
  // The memory chart keeps the zeros, so it still has eight values.
  EXPECT_EQ(r.charts[1].values, (std::vector<double>{80, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.checks[1].status, "good");  // mean 10
  EXPECT_EQ(r.technical,
            "Processeur moyen 30 % ; mémoire 10 % ; mémoire totale 16.0 Go ; disponible 2.0 Go ; disque utilisé 60 %");
}

}  // namespace
}  // namespace talverine
