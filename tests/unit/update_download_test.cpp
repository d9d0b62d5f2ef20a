// The install steps that no misbehaving site can reach: the program's own
// folder and the system refusing, and two installs at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/installer.h"
#include "support_site.h"
#include "temp_dir.h"
#include "update/update_install.h"

namespace talverine {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::SupportSite;
using testing::TempDir;

const std::string kInstallerPath = std::string(platform::installerFacts().sitePath);
const std::string kHeader = std::string(platform::installerFacts().header);

// Builds the name the installer is kept under: the platform's prefix, the already-cleaned version,
// then the suffix. The test checks this name and the same name with ".part" added.
std::string finalName(const std::string& safeVersion) {
  const auto& facts = platform::installerFacts();
  return std::string(facts.namePrefix) + safeVersion + std::string(facts.nameSuffix);
}

// Leaves a folder that is not empty at `path`, so a file wanted under that name finds a folder in
// its place.
void makeBusyFolder(const std::string& path) {
  fs::create_directories(path);
  std::ofstream(path + "/occupé") << "x";
}

// Each case stops the install at a different step, and the error text names that step. `downloads`
// says whether the installer was fetched, and `finalFileKept` says whether the checked file stays
// after the step fails. No case may leave the ".part" file behind.
TEST(DownloadVerifyAndLaunchUpdate, ReportsTheStepThatFailed) {
  SupportSite site;
  // Starts like a program, yet no system can run it.
  const std::string unrunnable = kHeader + "pas un vrai programme";
  site.publish(kInstallerPath, Answer::content(unrunnable));
  const std::string updates = "updates/";
  struct Case {
    const char* name;
    std::string version;
    std::function<void(Settings&)> setSettings;
    std::function<void(const std::string& dataDir)> prepare;
    std::string error;
    bool downloads;
    bool finalFileKept;
  };
  const Case cases[] = {
      {"not newer", "0.6.0", {}, {}, "aucune mise à jour", false, false},
      {"no support host",
       "0.7.0",
       [](Settings& s) { s.supportHost.clear(); },
       {},
       "adresse de mise à jour non autorisée",
       false,
       false},
      {"updates folder is a file",
       "0.7.0",
       {},
       [](const std::string& d) { std::ofstream(d + "/updates") << "x"; },
       "dossier de mise à jour indisponible",
       false,
       false},
      {"temporary name taken by a folder",
       "0.7.0",
       {},
       [&](const std::string& d) { makeBusyFolder(d + "/" + updates + finalName("0.7.0") + ".part"); },
       "fichier temporaire impossible",
       true,
       false},
      {"final name taken by a folder",
       "0.7.0",
       {},
       [&](const std::string& d) { makeBusyFolder(d + "/" + updates + finalName("0.7.0")); },
       "mise à jour non préparée",
       true,
       false},
      {"installer cannot start", "0.7.0", {}, {}, "lancement de la mise à jour impossible", true, true},
  };
  for (const auto& c : cases) {
    // A fresh data folder for each case keeps one case's leftovers, such as the busy folders or
    // the "updates" file, from reaching the next.
    TempDir data;
    Settings settings = site.settings();
    if (c.setSettings) c.setSettings(settings);
    if (c.prepare) c.prepare(data.path());
    // The site is shared by every case, so only the rise in its request count since this point
    // shows whether this call fetched the installer.
    const int before = site.requestsFor(kInstallerPath);
    const UpdateInfo info{c.version, "https://ailleurs/x", testing::sha256Hex(unrunnable), ""};
    EXPECT_EQ(downloadVerifyAndLaunchUpdate(settings, data.path(), info).error(), c.error) << c.name;
    // The 0.7.0 name is checked even in the "not newer" case, where no file of any name should
    // appear.
    const std::string finalPath = data / (updates + finalName("0.7.0"));
    EXPECT_FALSE(fs::is_regular_file(finalPath + ".part")) << c.name;
    EXPECT_EQ(fs::is_regular_file(finalPath), c.finalFileKept) << c.name;
    EXPECT_EQ(site.requestsFor(kInstallerPath) > before, c.downloads) << c.name;
  }
}

// A slow answer keeps the first install in its download long enough for a second call on the same
// data folder to arrive.
TEST(DownloadVerifyAndLaunchUpdate, RefusesASecondInstallWhileOneRuns) {
  SupportSite site;
  TempDir data;
  site.publish(kInstallerPath, Answer::trickle(std::string(40, 'x'), 50));
  const UpdateInfo info{"0.7.0", "", std::string(64, '0'), ""};
  std::string first;
  std::thread running([&] { first = downloadVerifyAndLaunchUpdate(site.settings(), data.path(), info).error(); });
  while (site.requestsFor(kInstallerPath) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The second call is refused while the first is still receiving its slowly sent answer.
  EXPECT_EQ(downloadVerifyAndLaunchUpdate(site.settings(), data.path(), info).error(), "mise à jour déjà en cours");
  running.join();
  // The first call ends at the digest check, so no installer is ever launched.
  EXPECT_EQ(first, "empreinte de sécurité incorrecte");
  // Once the first has ended, the next one runs.
  site.publish(kInstallerPath, Answer::content("x"));
  EXPECT_EQ(downloadVerifyAndLaunchUpdate(site.settings(), data.path(), info).error(),
            "empreinte de sécurité incorrecte");
}

}  // namespace
}  // namespace talverine
