// The machine failing under the running program: a data folder that turns
// read-only. Requests still answer and what the user chose stays in memory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "running_app.h"

namespace talverine::testing {
namespace {

using nlohmann::json;

/// Makes a folder read-only for the program while it lives: through a
/// read-only bind mount when the test runs as root, whom permission bits do
/// not stop, else by taking away the owner's write permission.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
    if (::geteuid() != 0) {
      if (::chmod(path_.c_str(), 0500) != 0) error_ = std::strerror(errno);
      return;
    }
    if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      error_ = std::string("mount: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      error_ = std::string("remount: ") + std::strerror(errno);
    }
  }
  ~ReadOnlyFolder() {
    if (mounted_)
      ::umount2(path_.c_str(), MNT_DETACH);
    else
      ::chmod(path_.c_str(), 0700);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  /// Why the folder could not be made read-only; empty when it is.
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string error_;
};

json answerOf(const httplib::Result& res) {
  if (!res || res->status != 200) return json("no answer");
  return json::parse(res->body, nullptr, false);
}

std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Faults, AReadOnlyDataFolderLosesNothingFromMemory) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  const json saved = answerOf(app.post("/api/profile", R"({"analogy":"cooking"})"));
  ASSERT_EQ(saved["analogy"], "cooking");
  ASSERT_EQ(answerOf(app.get("/api/diagnose?key=printer"))["contextKey"], "printer");
  const std::string profileFile = readFile(app.dataDir() + "/profile.json");
  const std::string historyFile = readFile(app.dataDir() + "/history.json");
  const auto entries = entriesOf(app.dataDir());

  {
    ReadOnlyFolder readOnly(app.dataDir());
    if (!readOnly.error().empty()) GTEST_SKIP() << "cannot make the folder read-only: " << readOnly.error();
    // Nothing can be created in the folder from here on.
    const int probe = ::open((app.dataDir() + "/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    EXPECT_EQ(probe, -1);
    if (probe >= 0) ::close(probe);

    const json changed = answerOf(app.post("/api/profile", R"({"analogy":"sport","detail":"technical"})"));
    EXPECT_EQ(changed["analogy"], "sport");
    EXPECT_EQ(answerOf(app.get("/api/profile")), changed);

    EXPECT_EQ(answerOf(app.get("/api/diagnose?key=usb"))["contextKey"], "usb");
    const json analysed = answerOf(app.post("/api/analyze", R"({"text":"Votre colis est bloqué, payez 2 €"})"));
    ASSERT_TRUE(analysed.contains("title"));
    const json history = answerOf(app.get("/api/history"));
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[1]["key"], "usb");
    EXPECT_EQ(history[2]["key"], "analyse");
    EXPECT_EQ(answerOf(app.get("/api/about"))["version"], "0.6.0");

    // The files on disk are the last ones written, whole, and no temporary file is left.
    EXPECT_EQ(readFile(app.dataDir() + "/profile.json"), profileFile);
    EXPECT_EQ(readFile(app.dataDir() + "/history.json"), historyFile);
    EXPECT_EQ(entriesOf(app.dataDir()), entries);
  }

  ASSERT_TRUE(app.running());
  // Writable again: the next change reaches the disk.
  const json later = answerOf(app.post("/api/profile", R"({"analogy":"garden"})"));
  EXPECT_EQ(later["analogy"], "garden");
  EXPECT_EQ(json::parse(readFile(app.dataDir() + "/profile.json")), later);
}

}  // namespace
}  // namespace talverine::testing
