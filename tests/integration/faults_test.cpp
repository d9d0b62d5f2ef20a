// The machine failing under the running program: a data folder that turns
// read-only, a disk that fills during an update download. Requests still
// answer, what the user chose stays in memory, and no partial file is left.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/settings.h"
#include "core/support_site.h"
#include "platform/installer.h"
#include "running_app.h"
#include "support_site.h"

namespace talverine::testing {
namespace {

using nlohmann::json;

/// A file system mounted over a folder while the object lives. Mounting
/// needs root; error() says why it could not be done.
class MountOver {
 public:
  /// A read-only view of the folder itself.
  static MountOver readOnly(const std::string& folder) {
    MountOver m(folder);
    if (m.mount(folder.c_str(), nullptr, MS_BIND, nullptr)) {
      m.mount(nullptr, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    }
    return m;
  }
  /// An empty memory file system of `bytes`, standing for a nearly full disk.
  static MountOver small(const std::string& folder, size_t bytes) {
    MountOver m(folder);
    m.mount("tmpfs", "tmpfs", 0, ("size=" + std::to_string(bytes) + ",mode=0700").c_str());
    return m;
  }

  MountOver(MountOver&& other) noexcept
      : folder_(std::move(other.folder_)), mounted_(other.mounted_), error_(std::move(other.error_)) {
    other.mounted_ = false;
  }
  ~MountOver() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }

  const std::string& error() const { return error_; }

 private:
  explicit MountOver(std::string folder) : folder_(std::move(folder)) {}

  bool mount(const char* source, const char* type, unsigned long flags, const char* data) {
    if (::geteuid() != 0) {
      error_ = "mounting needs root";
      return false;
    }
    if (::mount(source, folder_.c_str(), type, flags, data) != 0) {
      error_ = std::string("mount: ") + std::strerror(errno);
      return false;
    }
    mounted_ = true;
    return true;
  }

  std::string folder_;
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

void expectStillServing(RunningApp& app) {
  EXPECT_EQ(app.waitExit(std::chrono::milliseconds(1500)), std::nullopt);
  EXPECT_EQ(answerOf(app.get("/api/about"))["version"], "0.6.0");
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
    const MountOver readOnly = MountOver::readOnly(app.dataDir());
    if (!readOnly.error().empty()) GTEST_SKIP() << "cannot make the folder read-only: " << readOnly.error();
    const int probe = ::open((app.dataDir() + "/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_EQ(probe, -1) << "the folder is still writable";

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
    expectStillServing(app);

    // The files on disk are the last ones written, whole, and no temporary file is left.
    EXPECT_EQ(readFile(app.dataDir() + "/profile.json"), profileFile);
    EXPECT_EQ(readFile(app.dataDir() + "/history.json"), historyFile);
    EXPECT_EQ(entriesOf(app.dataDir()), entries);
  }

  // Writable again: the next change reaches the disk.
  const json later = answerOf(app.post("/api/profile", R"({"analogy":"garden"})"));
  EXPECT_EQ(later["analogy"], "garden");
  EXPECT_EQ(json::parse(readFile(app.dataDir() + "/profile.json")), later);
}

TEST(Faults, ADiskThatFillsDuringAnUpdateDownloadLeavesNoPartialFile) {
  const Settings built = Settings::fromBuild();
  if (built.supportHost != "localhost") GTEST_SKIP() << "the support site of this build is not on loopback";
  SupportSite site;
  // A well-formed installer of 1 MiB, four times what the disk has left.
  const std::string installer = std::string(platform::installerFacts().header) + std::string(1 << 20, 'x');
  site.publish(std::string(kManifestPath),
               Answer::content(json{{"version", "0.7.0"}, {"url", ""}, {"sha256", sha256Hex(installer)}}.dump()));
  site.publish(std::string(platform::installerFacts().sitePath), Answer::content(installer));
  RunningApp app(AppOptions{.env = site.programEnv()});
  ASSERT_TRUE(app.start());
  const std::string updates = app.dataDir() + "/updates";
  std::filesystem::create_directories(updates);
  const MountOver full = MountOver::small(updates, 256 << 10);
  if (!full.error().empty()) GTEST_SKIP() << "cannot mount a small file system: " << full.error();
  ASSERT_TRUE(app.post("/api/profile", R"({"analogy":"sport"})"));

  const json reply = answerOf(app.post("/api/update/install", ""));
  EXPECT_EQ(reply,
            json({{"ok", false}, {"message", "La mise à jour n’a pas pu être préparée. Rien n’a été modifié."}}));
  EXPECT_NE(app.logText().find(" échec mise à jour: mise à jour incomplète\n"), std::string::npos) << app.logText();
  EXPECT_EQ(site.requestsFor(std::string(platform::installerFacts().sitePath)), 1);
  EXPECT_TRUE(entriesOf(updates).empty());

  expectStillServing(app);
  EXPECT_EQ(answerOf(app.get("/api/profile"))["analogy"], "sport");
}

}  // namespace
}  // namespace talverine::testing
