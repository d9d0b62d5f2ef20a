// The quick scan through the real program, with a stand-in scanner.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "running_app.h"

namespace talverine::testing {
namespace {

using namespace std::chrono_literals;

TEST(ScanThroughProgram, StandInScannerRunsToItsEndHoldingNoneOfOurSockets) {
  TempDir programFiles;
  writeFile(programFiles / "Windows Defender/MpCmdRun.exe", readFile(TALVERINE_FIXTURES_DIR "/fake_scanner.sh"), true);
  AppOptions options;
  options.env["ProgramFiles"] = programFiles.path();
  options.env["TALVERINE_TEST_SCANNER_LOG"] = programFiles / "scanner.log";
  options.env["TALVERINE_TEST_SCANNER_FDS"] = programFiles / "scanner.fds";
  RunningApp app(options);
  ASSERT_TRUE(app.start());

  auto state = nlohmann::json::parse(app.get("/api/security/scan")->body);
  EXPECT_EQ(state["available"], true);
  EXPECT_EQ(state["message"], "Aucune analyse lancée.");

  state = nlohmann::json::parse(app.post("/api/security/scan", "")->body);
  EXPECT_EQ(state["running"], true);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (state["running"] == true && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    state = nlohmann::json::parse(app.get("/api/security/scan")->body);
  }
  EXPECT_EQ(state["running"], false);
  EXPECT_EQ(state["message"],
            "Analyse rapide terminée. Je vous conseille de relancer maintenant le contrôle « J’ai peur d’avoir un "
            "virus » pour relire l’état de protection.");
  EXPECT_EQ(readFile(programFiles / "scanner.log"),
            programFiles.path() + "/Windows Defender/MpCmdRun.exe -Scan -ScanType 1\n");
  EXPECT_NE(app.logText().find(" analyse rapide sécurité terminée\n"), std::string::npos);
  // Started while our connections were open: holding one (the listening
  // socket above all) would keep our port after we end, and the page's
  // requests would hang instead of failing.
  const std::string fds = readFile(programFiles / "scanner.fds");
  EXPECT_NE(fds.find("/dev/null"), std::string::npos) << fds;  // its input, as started
  EXPECT_EQ(fds.find("socket:"), std::string::npos) << fds;
}

}  // namespace
}  // namespace talverine::testing
