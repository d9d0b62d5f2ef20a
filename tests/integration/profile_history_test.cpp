// The profile and the history as the window sees them, and their files in the
// data folder across restarts and crashes.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "running_app.h"

namespace talverine::testing {
namespace {

using nlohmann::json;

// Two profile bodies, told apart by their analogy, used for saves and for restores.
constexpr const char* kCooking = R"({"analogy":"cooking","voice":true})";
constexpr const char* kGarden = R"({"analogy":"garden","detail":"technical"})";

/// A second program over the data folder of a first one's home.
AppOptions sharingDataOf(const TempDir& home) {
  // A program started with these options keeps its data under home/appdata, so two programs in
  // sequence share profile and history.
  return AppOptions{.env = {{"LOCALAPPDATA", home / "appdata"}}};
}

std::string dataDirOf(const TempDir& home) {
  // The data folder a program started by sharingDataOf(home) uses. Tests write corrupt files there
  // before start and read saved files there after a kill.
  return home / "appdata/Morvelan/Talverine";
}

// Returns the string "no answer" instead of throwing when the request fails or is not 200, so a
// comparison fails with a readable value.
json getJson(const RunningApp& app, const std::string& path) {
  auto res = app.get(path);
  if (!res || res->status != 200) return json("no answer");
  return json::parse(res->body);
}

int statusOf(const httplib::Result& res) {
  // 0 stands for no response at all, which no HTTP status uses.
  return res ? res->status : 0;
}

unsigned modeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  // Keeps the permission bits with setuid, setgid and sticky; 0 when stat fails.
  return st.st_mode & 07777;
}

TEST(ProfileHistory, ASavedProfileSurvivesARestart) {
  TempDir shared;
  json saved;
  {
    RunningApp first(sharingDataOf(shared));
    ASSERT_TRUE(first.start());
    EXPECT_EQ(getJson(first, "/api/profile")["onboarded"], false);
    auto res = first.post("/api/profile", kCooking);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    // The POST's answer holds the whole saved profile, which the next program must return
    // unchanged.
    saved = json::parse(res->body);
    EXPECT_EQ(saved["analogy"], "cooking");
    EXPECT_EQ(saved["onboarded"], true);
  }
  RunningApp second(sharingDataOf(shared));
  ASSERT_TRUE(second.start());
  EXPECT_EQ(getJson(second, "/api/profile"), saved);
}

TEST(ProfileHistory, BodyNotEndedWithinSixtyFourKibibytesIsRefused) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  ASSERT_EQ(statusOf(app.post("/api/profile", kGarden)), 200);
  const std::string before = readFile(app.dataDir() + "/profile.json");
  // 70000 characters push the body past 65536 bytes before the JSON ends.
  auto res = app.post("/api/profile", R"({"voice":true,"detail":")" + std::string(70000, 'a') + "\"}");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(res->body, "Données invalides\n");
  // The refused body must leave profile.json byte for byte as the garden save left it.
  EXPECT_EQ(readFile(app.dataDir() + "/profile.json"), before);
  EXPECT_EQ(getJson(app, "/api/profile")["analogy"], "garden");
}

TEST(ProfileHistory, CorruptFilesNeverStopStartUp) {
  struct Files {
    std::string name;
    std::string profile;
    std::string history;
    bool usable;  // read as saved, else as absent
  };
  const std::string entry = R"([{"at":"2024-01-31T09:05:00+01:00","key":"slow","result":"t"}])";
  // A case is usable when both files are read as saved. In the other cases the profile answer
  // falls back to step-by-step and the history to null.
  const Files cases[] = {
      {"sound", "{\"guidance\":\"quick\"}\n", entry + "\n", true},
      {"wrong types", R"({"guidance":"quick","largeText":1})", R"([{"at":"hier","key":"slow","result":"t"}])", false},
      {"something after the JSON", R"({"guidance":"quick"} junk)", entry + R"({"at":"x"})", false},
  };
  for (const Files& c : cases) {
    TempDir shared;
    writeFile(dataDirOf(shared) + "/profile.json", c.profile);
    writeFile(dataDirOf(shared) + "/history.json", c.history);
    RunningApp app(sharingDataOf(shared));
    ASSERT_TRUE(app.start()) << c.name;
    EXPECT_EQ(getJson(app, "/api/profile")["guidance"], c.usable ? "quick" : "step-by-step") << c.name;
    const json history = getJson(app, "/api/history");
    EXPECT_EQ(history.is_null(), !c.usable) << c.name << ": " << history;
    // A request body, unlike a saved file, is read up to its first value.
    if (c.name == "something after the JSON") {
      // The same trailing text refused in the saved file is accepted in a request body.
      const auto res = app.post("/api/profile", c.profile);
      ASSERT_TRUE(res);
      EXPECT_EQ(json::parse(res->body)["guidance"], "quick");
    }
  }
}

TEST(ProfileHistory, DiagnosesFillTheHistoryWithinItsLimits) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  EXPECT_EQ(getJson(app, "/api/history"), json(nullptr));
  // 51 diagnoses, k0 to k50. The file keeps the last 50 (k1 to k50) and the window shows the last
  // 30 (k21 to k50).
  for (int i = 0; i <= 50; ++i) {
    const json answer = getJson(app, "/api/diagnose?key=k" + std::to_string(i));
    ASSERT_EQ(answer["contextKey"], "k" + std::to_string(i));
  }
  const json file = json::parse(readFile(app.dataDir() + "/history.json"));
  ASSERT_EQ(file.size(), 50u);
  EXPECT_EQ(file.front()["key"], "k1");
  EXPECT_EQ(file.back()["key"], "k50");

  const json shown = getJson(app, "/api/history");
  ASSERT_EQ(shown.size(), 30u);
  EXPECT_EQ(shown.front()["key"], "k21");
  EXPECT_EQ(shown.back()["key"], "k50");

  // %20 decodes to spaces around slow; the key is trimmed before it is stored.
  const json trimmed = getJson(app, "/api/diagnose?key=%20slow%20");
  EXPECT_EQ(trimmed["contextKey"], "slow");
  const json after = json::parse(readFile(app.dataDir() + "/history.json"));
  ASSERT_EQ(after.size(), 31u);
  EXPECT_EQ(after.back()["key"], "slow");
  // Each history entry's result is the title of the diagnosis answer.
  EXPECT_EQ(after.back()["result"], trimmed["title"]);

  // Without a key the answer has no contextKey, yet the diagnosis is still recorded, with an empty
  // key.
  EXPECT_FALSE(getJson(app, "/api/diagnose").contains("contextKey"));
  EXPECT_EQ(getJson(app, "/api/history").back()["key"], "");
}

TEST(ProfileHistory, FilesAreOwnerOnlyInAnOwnerOnlyFolder) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  ASSERT_EQ(statusOf(app.post("/api/profile", "{}")), 200);
  ASSERT_EQ(statusOf(app.get("/api/diagnose?key=usb")), 200);
  // The folder is open only to its owner (0700) and the files are read-write for the owner only
  // (0600).
  EXPECT_EQ(modeOf(app.dataDir()), 0700u);
  EXPECT_EQ(modeOf(app.dataDir() + "/profile.json"), 0600u);
  EXPECT_EQ(modeOf(app.dataDir() + "/history.json"), 0600u);
}

TEST(ProfileHistory, AKillDuringStreamsOfSavesLeavesReadableFiles) {
  TempDir shared;
  // The analogies sent in this test; whatever the kill interrupts, the saved profile must hold one
  // of them.
  const std::set<std::string> sent = {"cooking", "garden"};
  for (int round = 0; round < 4; ++round) {
    RunningApp app(sharingDataOf(shared));
    ASSERT_TRUE(app.start());
    ASSERT_EQ(statusOf(app.post("/api/profile", kCooking)), 200);
    ASSERT_EQ(statusOf(app.get("/api/diagnose?key=printer")), 200);
    // Profile saves and history additions, side by side, until the kill.
    std::atomic<bool> stop = false;
    // Alternates cooking and garden saves until stop is set. Requests fail once the program is
    // killed.
    std::thread profileSaver([&] {
      for (int i = 0; !stop; ++i) app.post("/api/profile", i % 2 ? kCooking : kGarden);
    });
    std::thread historySaver([&] {
      for (int i = 0; !stop; ++i) app.get("/api/diagnose?key=" + std::string(i % 2 ? "printer" : "usb"));
    });
    // Each round waits longer before the kill (100, 190, 280, then 370 ms), so it lands at
    // different points of the saves.
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + 90 * round));
    ::kill(app.pid(), SIGKILL);
    // stop is set only after the kill, so both threads are mid-stream when the program dies.
    stop = true;
    profileSaver.join();
    historySaver.join();
    app.kill();

    // The third argument false makes parse return a discarded value instead of throwing on a
    // broken file.
    const json profile = json::parse(readFile(dataDirOf(shared) + "/profile.json"), nullptr, false);
    ASSERT_FALSE(profile.is_discarded()) << "round " << round;
    EXPECT_TRUE(sent.count(profile.value("analogy", ""))) << profile.dump();
    const json history = json::parse(readFile(dataDirOf(shared) + "/history.json"), nullptr, false);
    ASSERT_FALSE(history.is_discarded()) << "round " << round;
    ASSERT_TRUE(history.is_array()) << history.dump();
    ASSERT_FALSE(history.empty());
    EXPECT_LE(history.size(), 50u);
    EXPECT_TRUE(history.back()["key"] == "printer" || history.back()["key"] == "usb") << history.back().dump();

    RunningApp next(sharingDataOf(shared));
    ASSERT_TRUE(next.start());
    EXPECT_EQ(getJson(next, "/api/profile"), profile) << "round " << round;
    // The next program must show the last min(size, 30) entries of the file left by the kill.
    const size_t shown = std::min<size_t>(history.size(), 30);
    EXPECT_EQ(getJson(next, "/api/history"), json(std::vector<json>(history.end() - shown, history.end())))
        << "round " << round;
  }
}

}  // namespace
}  // namespace talverine::testing
