/*
 * Tests diagProcesses, which lists up to eight processes by memory use, largest first, as "good"
 * checks giving the size in whole multiples of 2^20 bytes. Entries with an empty name or zero
 * memory are skipped. Both spellings of the browser executable get the same friendly name and stay
 * separate rows. When nothing usable remains, the answer is "unknown" and its only action leads
 * back to the slowness check.
 */
#include <gtest/gtest.h>

#include "diagnostics/answer.h"
#include "diagnostics/processes.h"
#include "fake_probes.h"

namespace talverine {
namespace {

using testing::FakeProbes;

// 524288000 bytes is exactly 500 of these, the "500" in the expected list.
constexpr uint64_t kMiB = 1ull << 20;

Result run(FakeProbes& probes) {
  return diagProcesses(probes, Settings{}, Profile{});
}

TEST(Processes, ListsTheEightLargestWithTheirMemoryInMegabytes) {
  FakeProbes probes;
  // Dropping the unnamed 900 MiB entry and the zero entry leaves ten; keeping the eight largest
  // then leaves out dbus (3) and cron (2).
  probes.processes = {
      {"msedge.exe", 300 * kMiB}, {"bash", 5 * kMiB},   {"MSEDGE.EXE", 524288000},
      {"msedge.exe", 200 * kMiB}, {"code", 800 * kMiB}, {"idle", 0},
      {"", 900 * kMiB},           {"Xorg", 150 * kMiB}, {"sshd", 10 * kMiB},
      {"firefox", 100 * kMiB},    {"cron", 2 * kMiB},   {"dbus", 3 * kMiB},
  };
  const Result r = run(probes);
  EXPECT_EQ(r.level, "check");
  EXPECT_EQ(r.title, "Voici ce qui utilise le plus de place en ce moment");
  EXPECT_EQ(r.summary, "Cette liste sert à comprendre. Talverine ne ferme rien tout seul.");
  EXPECT_EQ(r.why,
            "Une application qui utilise beaucoup de place n’est pas forcément en panne : elle peut simplement avoir "
            "beaucoup de documents ou de pages ouverts.");
  const auto check = [](const std::string& name, const std::string& megabytes) {
    return Check{name, "good", "Utilise environ " + megabytes + " Mo de place de travail actuellement."};
  };
  EXPECT_EQ(r.checks,
            (std::vector<Check>{check("code", "800"), check("Microsoft Edge", "500"), check("Microsoft Edge", "300"),
                                check("Microsoft Edge", "200"), check("Xorg", "150"), check("firefox", "100"),
                                check("sshd", "10"), check("bash", "5")}));
  EXPECT_EQ(r.actions, (std::vector<Action>{{"Recontrôler la lenteur", "diagnose", "slow"}}));
  EXPECT_TRUE(r.charts.empty());
}

TEST(Processes, NothingReadableAnswersUnknownWithAWayBack) {
  FakeProbes probes;
  // The first entry has zero memory and the second has no name, so neither can be listed.
  probes.processes = {{"kthreadd", 0}, {"", 4096}};
  EXPECT_EQ(run(probes),
            answer("unknown", "Je n’ai pas pu lire les applications ouvertes", "Je n’ai rien fermé ni modifié.", "",
                   {{"Revenir au contrôle de lenteur", "diagnose", "slow"}}));
}

}  // namespace
}  // namespace talverine
