// The measuring diagnoses through the real program: they sample the machine
// inside the request, within their time bounds, and name real processes.

#include <dirent.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "core/settings.h"
#include "refusing_port.h"
#include "running_app.h"

namespace talverine::testing {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

json diagnoseJson(const RunningApp& app, const std::string& key) {
  auto res = app.get("/api/diagnose?key=" + key);
  if (!res || res->status != 200) return json("no answer");
  return json::parse(res->body);
}

// The names of the programs running now, from their executables or, where
// those may not be read, their command lines.
std::set<std::string> runningProgramNames() {
  std::set<std::string> names;
  DIR* proc = ::opendir("/proc");
  while (const dirent* entry = proc ? ::readdir(proc) : nullptr) {
    const std::string dir = "/proc/" + std::string(entry->d_name);
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink(dir + "/exe", ec).filename().string();
    if (!ec) names.insert(exe);
    const std::string cmdline = readFile(dir + "/cmdline");
    const std::string first = cmdline.substr(0, cmdline.find('\0'));
    names.insert(first.substr(first.rfind('/') + 1));
  }
  if (proc) ::closedir(proc);
  return names;
}

TEST(DiagnoseMeasure, SlownessSamplesTheMachineWithinItsTimeBounds) {
  // Nothing answers on the support site's port.
  const RefusingPort refusing;
  RunningApp app({.env = {{"TALVERINE_TEST_SUPPORT_PORT", std::to_string(refusing.port())}}});
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.post("/api/profile", R"({"detail":"technical"})"));

  const auto start = Clock::now();
  const json r = diagnoseJson(app, "slow");
  const auto elapsed = Clock::now() - start;
  // Eight samples 300 ms apart cannot take less than 2.4 s; the four refused
  // loopback connections add little to the 8.7 s the slowest answer may take.
  EXPECT_GE(elapsed, std::chrono::milliseconds(2400));
  EXPECT_LT(elapsed, std::chrono::milliseconds(8700 + 3000));

  ASSERT_TRUE(r.is_object()) << r;
  EXPECT_EQ(r["contextKey"], "slow");
  EXPECT_TRUE(r["level"] == "good" || r["level"] == "check" || r["level"] == "danger") << r["level"];
  ASSERT_GE(r["charts"].size(), 2u);
  EXPECT_EQ(r["charts"][0]["title"], "Travail demandé à l’ordinateur");
  EXPECT_EQ(r["charts"][1]["title"], "Place de travail occupée");
  for (const json& chart : {r["charts"][0], r["charts"][1]}) {
    EXPECT_EQ(chart["unit"], "%");
    ASSERT_EQ(chart["values"].size(), 8u);
    for (const json& v : chart["values"]) {
      EXPECT_GE(v.get<double>(), 0);
      EXPECT_LE(v.get<double>(), 100);
    }
  }
  // Nothing listens on the support port here: no latency chart.
  for (const json& chart : r["charts"]) EXPECT_NE(chart["title"], "Temps de réponse d’Internet");
  EXPECT_EQ(r["technical"].get<std::string>().rfind("Processeur moyen ", 0), 0u) << r["technical"];
}

TEST(DiagnoseMeasure, ProcessesNameRealProgramsLargestFirst) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  const json r = diagnoseJson(app, "processes");
  const std::set<std::string> running = runningProgramNames();

  ASSERT_TRUE(r.is_object()) << r;
  EXPECT_EQ(r["level"], "check");
  ASSERT_GE(r["checks"].size(), 1u);
  ASSERT_LE(r["checks"].size(), 8u);
  int previousMegabytes = INT32_MAX;
  int named = 0;
  for (const json& check : r["checks"]) {
    const std::string detail = check["detail"];
    int megabytes = -1;
    ASSERT_EQ(std::sscanf(detail.c_str(), "Utilise environ %d Mo de place de travail actuellement.", &megabytes), 1)
        << detail;
    EXPECT_LE(megabytes, previousMegabytes);
    previousMegabytes = megabytes;
    if (running.count(check["label"])) ++named;
  }
  // Some of them may have ended in between, not all.
  EXPECT_GT(named, 0);
}

TEST(DiagnoseMeasure, BackupReadsTheProgramsOwnEnvironment) {
  RunningApp app(AppOptions{.env = {{"OneDriveCommercial", "/home/eva/OneDrive - Atelier"}}});
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.post("/api/profile", R"({"detail":"technical"})"));
  const json r = diagnoseJson(app, "backup");
  EXPECT_EQ(r["level"], "check");
  EXPECT_EQ(r["technical"], R"(OneDrive="" OneDriveCommercial="/home/eva/OneDrive - Atelier")");
}

}  // namespace
}  // namespace talverine::testing
