/*
 * Tests friendlyProcessName and topProcesses. A name is trimmed first, and known program files
 * ending in .exe map to display names in any letter case. Other names lose only an extension after
 * their last dot, but not a dot that sits in a folder part before a slash or backslash. A name
 * with nothing left becomes "Application". topProcesses renames each process this way and lists
 * them from the largest value down. It drops processes with no name or a value of zero, and cuts
 * the list to the limit only when the limit is positive.
 */
#include "diagnostics/top_processes.h"

#include <gtest/gtest.h>

#include "fake_probes.h"

namespace talverine {
namespace {

using testing::FakeProbes;

TEST(FriendlyProcessName, KnownProgramsThenStemThenApplication) {
  const std::pair<std::string, std::string> cases[] = {
      {"  MSEDGE.EXE \t", "Microsoft Edge"},
      {"chrome.exe", "Google Chrome"},
      {"Firefox.exe", "Mozilla Firefox"},
      {"OUTLOOK.EXE", "Microsoft Outlook"},
      {"winword.exe", "Microsoft Word"},
      {"excel.exe", "Microsoft Excel"},
      {"POWERPNT.EXE", "Microsoft PowerPoint"},
      {"Teams.exe", "Microsoft Teams"},
      {"ms-teams.exe", "Microsoft Teams"},
      {"explorer.exe", "Bureau de l’ordinateur"},
      {"OneDrive.exe", "OneDrive"},
      {"Spotify.exe", "Spotify"},
      {"Notepad.EXE", "Notepad"},
      {"setup", "setup"},
      {"app.tar.gz", "app.tar"},
      {".exe", "Application"},
      {"  ", "Application"},
      {"msedge", "msedge"},
      {"tools.d/helper", "tools.d/helper"},
      {"tools.d\\helper", "tools.d\\helper"},
      {"kworker/0:1-events", "kworker/0:1-events"},
      {"Web Content", "Web Content"},
  };
  for (const auto& [executable, display] : cases) {
    EXPECT_EQ(friendlyProcessName(executable), display) << executable;
  }
}

TEST(TopProcesses, LargestFirstWithinTheLimit) {
  FakeProbes probes;
  probes.processes = {
      {"bash", 5},         {"msedge.exe", 300}, {"kthreadd", 0}, {"msedge.exe", 500}, {"", 900},        {"code", 400},
      {"msedge.exe", 200}, {"Xorg", 100},       {"sshd", 10},    {"cron", 2},         {"firefox", 150}, {"dbus", 3},
  };
  // Repeated executables stay separate entries rather than being summed: the three of the same
  // program appear at 500, 300 and 200.
  const std::vector<ProcessUsage> top8 = {{"Microsoft Edge", 500},
                                          {"code", 400},
                                          {"Microsoft Edge", 300},
                                          {"Microsoft Edge", 200},
                                          {"firefox", 150},
                                          {"Xorg", 100},
                                          {"sshd", 10},
                                          {"bash", 5}};
  EXPECT_EQ(topProcesses(probes, 8), top8);
  // A limit of 2 keeps only the two largest.
  EXPECT_EQ(topProcesses(probes, 2), (std::vector<ProcessUsage>{{"Microsoft Edge", 500}, {"code", 400}}));
  // No limit: every measurable process, the nameless and the empty ones left out.
  for (const int unlimited : {0, -1, 100}) {
    const auto all = topProcesses(probes, unlimited);
    // Twelve processes less the nameless one (900) and the zero one leave 10, ending with the
    // smallest.
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.back(), (ProcessUsage{"cron", 2}));
  }
}

TEST(TopProcesses, NoProcessGivesAnEmptyList) {
  FakeProbes probes;
  EXPECT_TRUE(topProcesses(probes, 8).empty());
}

}  // namespace
}  // namespace talverine
