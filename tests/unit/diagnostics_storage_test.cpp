/*
 * Tests the storage diagnosis by feeding diagStorage a fake disk measurement and a profile detail
 * level, then checking the Result it returns. The cases cover the level chosen from the free share
 * of the disk and each level's texts and buttons. They also cover the single chart of used
 * percent, the "unknown" answer when the disk cannot be measured, and the technical line, which
 * appears only for the "technical" detail.
 */
#include <gtest/gtest.h>

#include "diagnostics/answer.h"
#include "diagnostics/storage.h"
#include "fake_probes.h"

namespace talverine {
namespace {

using testing::FakeProbes;

constexpr uint64_t kGiB = 1ull << 30;
// With a total of 100000 bytes, 7000 free is exactly 7 % and 15000 is exactly 15 %, so the
// boundary cases below fall on no rounding.
constexpr uint64_t kTotal = 100000;  // bytes: the percentages below are exact shares of it

Settings supportSite() {
  Settings s;
  s.supportHost = "support.test";
  return s;
}

// Each call builds new probes, so the disk value and the detail level are the only inputs that
// change. The support host is fixed to support.test, which is why it appears in the danger level's
// support link.
Result measure(Expected<platform::DiskSpace> disk, const std::string& detail = "simple") {
  FakeProbes probes;
  probes.disk = std::move(disk);
  Profile profile;
  profile.detail = detail;
  return diagStorage(probes, supportSite(), profile);
}

struct LevelCase {
  uint64_t freeBytes;
  std::string level;
  std::string title;
  std::vector<Action> actions;
};

// Read together, the cases place the thresholds at 7 % and 15 % free: 6.99 % is danger, 7 % is
// check, 14.9 % is still check and 15 % is good. Empty and full disks land on danger and good.
TEST(Storage, FreeShareBoundariesAreStrict) {
  const Action largeDownloads{"Chercher de gros téléchargements", "file-search", ""};
  const Action support{"Continuer avec Morvelan", "url",
                       "https://support.test/verifier?source=talverine&contexte=stockage"};
  const Action findFile{"Chercher un fichier à retrouver", "file-search", ""};
  const LevelCase cases[] = {
      {6990, "danger", "Il reste très peu de place", {largeDownloads, support}},
      {7000, "check", "La place disponible commence à diminuer", {findFile}},
      {14900, "check", "La place disponible commence à diminuer", {findFile}},
      {15000, "good", "Vous avez encore suffisamment de place", {}},
      {0, "danger", "Il reste très peu de place", {largeDownloads, support}},
      {kTotal, "good", "Vous avez encore suffisamment de place", {}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.freeBytes);
    const Result r = measure(platform::DiskSpace{c.freeBytes, kTotal});
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.actions, c.actions);
    ASSERT_EQ(r.charts.size(), 1u);
    EXPECT_EQ(r.charts[0].title, "Espace occupé pour vos fichiers");
    EXPECT_EQ(r.charts[0].unit, "%");
    // The chart shows the share in use, not the share free: 6990 free gives 100 - 6.99 = 93.01.
    EXPECT_DOUBLE_EQ(r.charts[0].values.at(0), 100 - static_cast<double>(c.freeBytes) * 100 / kTotal);
    EXPECT_TRUE(r.checks.empty());
  }
}

TEST(Storage, EachLevelCarriesItsTexts) {
  struct Case {
    uint64_t freeBytes;
    std::string summary, why;
  };
  const Case cases[] = {
      {5000, "Cela peut gêner l’enregistrement, les mises à jour et le fonctionnement normal.",
       "La zone de rangement de l’ordinateur est presque pleine."},
      {10000, "Ce n’est pas encore une panne, mais un peu de rangement peut éviter des problèmes.",
       "Il reste moins d’environ 15 % de marge."},
      {20000, "Je ne vois pas de manque de place préoccupant.",
       "La marge disponible est confortable pour vos fichiers courants."},
  };
  for (const Case& c : cases) {
    const Result r = measure(platform::DiskSpace{c.freeBytes, kTotal});
    EXPECT_EQ(r.summary, c.summary);
    EXPECT_EQ(r.why, c.why);
    EXPECT_TRUE(r.how.empty());
  }
  // 20000 free of 100000 leaves 20 %, so the chart's single value is 100 - 20 = 80.
  EXPECT_EQ(measure(platform::DiskSpace{20000, kTotal}).charts[0].values, std::vector<double>{80});
}

// The same "unknown" answer is expected for three inputs: a zero total with any free value, a zero
// total with the technical detail (so no technical line is built), and a probe error. A zero total
// must never reach the percentage division.
TEST(Storage, UnmeasurableDiskAnswersUnknownWithoutDividing) {
  const Result expected = answer("unknown", "Je n’ai pas pu mesurer la place disponible",
                                 "Aucun fichier n’a été supprimé.", "", {{"Réessayer", "diagnose", "storage"}});
  EXPECT_EQ(measure(platform::DiskSpace{0, 0}, "technical"), expected);
  EXPECT_EQ(measure(platform::DiskSpace{5 * kGiB, 0}), expected);
  EXPECT_EQ(measure(Error{"statvfs: Permission denied"}), expected);
}

TEST(Storage, TechnicalLineGivesFreeAndTotalInGigabytes) {
  // Sizes are divided by 2^30 and printed with one decimal, so 37.25 GiB shows as 37.2 and 237 GiB
  // as 237.0. The measured place leads the line.
  platform::DiskSpace disk{static_cast<uint64_t>(37.25 * kGiB), 237 * kGiB, "C:"};
  EXPECT_EQ(measure(disk, "technical").technical, "C: 37.2 Go libres sur 237.0 Go");
  // With the "simple" detail the technical line stays empty even though the disk was measured.
  EXPECT_EQ(measure(disk, "simple").technical, "");
  disk.place = "/home";  // as Linux names the place measured
  EXPECT_EQ(measure(disk, "technical").technical, "/home 37.2 Go libres sur 237.0 Go");
}

}  // namespace
}  // namespace talverine
