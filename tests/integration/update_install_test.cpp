// The update through the real program and the stand-in support site: every
// misbehaviour of the site is refused with its cause in the log and leaves no
// file; a good installer is started after the answer, with the arguments that
// make it wait, and the program closes itself 0.9 s later.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "core/support_site.h"
#include "platform/installer.h"
#include "running_app.h"
#include "support_site.h"

namespace talverine::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Where the site publishes the release description.
const std::string kManifest(kManifestPath);
// Where the site serves the installer for this platform.
const std::string kInstallerPath(platform::installerFacts().sitePath);

// Expected bodies of the install answer, each followed by a newline. kUpToDate gives 0.6.0 as the
// program's own version.
const std::string kCheckFailed =
    R"({"message":"Je n’ai pas pu vérifier la mise à jour. Votre version actuelle continue de fonctionner.","ok":false})"
    "\n";
const std::string kUpToDate = R"({"current":"0.6.0","message":"Morvelan Talverine est déjà à jour.","ok":true})"
                              "\n";
const std::string kNotPrepared =
    R"({"message":"La mise à jour n’a pas pu être préparée. Rien n’a été modifié.","ok":false})"
    "\n";

// An installer binary built with the tests; its digest is what a good manifest publishes.
std::string installerBytes() {
  return readFile(std::string(TALVERINE_FIXTURES_BIN_DIR) + "/stand_in_installer");
}

// The manifest's three members: version, download URL and the installer's sha256 digest.
std::string manifest(const std::string& version, const std::string& sha256) {
  return nlohmann::json{{"version", version}, {"url", "https://localhost/telecharger"}, {"sha256", sha256}}.dump();
}

// Publishes the manifest and the installer answer together. A case may then replace either one.
void publishRelease(SupportSite& site, const std::string& version, const std::string& sha256, Answer installer) {
  site.publish(kManifest, Answer::content(manifest(version, sha256)));
  site.publish(kInstallerPath, std::move(installer));
}

// The installer's name in the updates folder, with the version as the program makes it safe for a
// file name. The pre-release case expects 1.2.3-beta to give 1.2.3-.
std::string finalName(const std::string& safeVersion) {
  const auto& facts = platform::installerFacts();
  return std::string(facts.namePrefix) + safeVersion + std::string(facts.nameSuffix);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // getline drops each '\n', and a final newline adds no empty line.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The program reaches the site it was built for; these tests run only when
// that is this machine, on the port the build chose.
class UpdateThroughTheProgram : public ::testing::Test {
 protected:
  // Uses the product's own download time-out.
  void SetUp() override { startSite(std::nullopt); }

  /// The site, and the program told to reach it; a download time-out shorter
  /// than the product's when given.
  void startSite(std::optional<std::chrono::milliseconds> downloadTimeout) {
    // GTEST_SKIP only returns from this helper, but it marks the test skipped so gtest runs no
    // body after SetUp. site_ and app_ then stay empty.
    if (Settings::fromBuild().supportHost != "localhost") {
      GTEST_SKIP() << "the support site of this build is not on loopback";
    }
    site_ = std::make_unique<SupportSite>();
    // Starts from the site's environment so the program reaches this site; the installer fixture
    // writes its log under scratch_.
    AppOptions options{.env = site_->programEnv()};
    options.env["TALVERINE_TEST_INSTALLER_LOG"] = scratch_ / "installer.log";
    if (downloadTimeout) options.env["TALVERINE_TEST_DOWNLOAD_TIMEOUT_MS"] = std::to_string(downloadTimeout->count());
    // The program is built but not started, so each test can publish its release first.
    app_ = std::make_unique<RunningApp>(options);
  }

  std::string updatesDir() const { return app_->dataDir() + "/updates"; }
  std::string installerLog() const { return scratch_ / "installer.log"; }

  TempDir scratch_;
  std::unique_ptr<SupportSite> site_;
  std::unique_ptr<RunningApp> app_;
};

TEST_F(UpdateThroughTheProgram, RoutesAnswerBehindTheGate) {
  publishRelease(*site_, "0.7.0", std::string(64, 'a'), Answer::content("x"));
  ASSERT_TRUE(app_->start());
  // The check answers behind the cookie that app_->get sends.
  const auto check = app_->get("/api/update/check");
  ASSERT_TRUE(check);
  EXPECT_EQ(check->status, 200);
  EXPECT_EQ(nlohmann::json::parse(check->body)["available"], true);
  // Installing through GET is refused with 405.
  const auto install = app_->get("/api/update/install");
  ASSERT_TRUE(install);
  EXPECT_EQ(install->status, 405);
  EXPECT_EQ(install->body, "Méthode non autorisée\n");
  // client() sends no cookie, so even the check is refused with 403.
  const auto withoutCookie = app_->client().Get("/api/update/check");
  ASSERT_TRUE(withoutCookie);
  EXPECT_EQ(withoutCookie->status, 403);
  // No route here downloads the installer.
  EXPECT_EQ(site_->requestsFor(kInstallerPath), 0);
}

struct RefusedCase {
  const char* name;
  // Receives the installer bytes so a case can publish their digest or their contents.
  std::function<void(SupportSite&, const std::string& installer)> publish;
  std::string answer;
  std::string logCause;  // after "échec mise à jour: "; empty when nothing is logged
  // Requests the site saw for the installer path; 0 when the program refuses before downloading.
  int installerRequests;
  std::optional<std::chrono::milliseconds> downloadTimeout;  // the product's own when not given
};

// Makes gtest print a case by its name instead of by its bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusedUpdate : public UpdateThroughTheProgram, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  // Passes the case's download time-out, unlike the base SetUp.
  void SetUp() override { startSite(GetParam().downloadTimeout); }
};

TEST_P(RefusedUpdate, LogsTheCauseLeavesNoFileAndKeepsRunning) {
  const RefusedCase& c = GetParam();
  c.publish(*site_, installerBytes());
  ASSERT_TRUE(app_->start());

  const auto reply = app_->post("/api/update/install", "");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, c.answer);

  const std::string log = app_->logText();
  if (c.logCause.empty()) {
    // Cases with an empty cause must log no failure at all.
    EXPECT_EQ(log.find("échec mise à jour"), std::string::npos) << log;
  } else {
    EXPECT_NE(log.find(" échec mise à jour: " + c.logCause + "\n"), std::string::npos) << log;
  }
  // The success line must never appear for a refused update.
  EXPECT_EQ(log.find("téléchargée et vérifiée"), std::string::npos) << log;
  EXPECT_EQ(site_->requestsFor(kInstallerPath), c.installerRequests);
  // A refused update leaves no file, not even a partial one.
  EXPECT_TRUE(!fs::exists(updatesDir()) || fs::is_empty(updatesDir()));
  // An installer log would mean the installer was started.
  EXPECT_FALSE(fileExists(installerLog()));

  // Nothing asks the program to close: it is still serving well past 0.9 s.
  EXPECT_EQ(app_->waitExit(std::chrono::milliseconds(1500)), std::nullopt);
  const auto about = app_->get("/api/about");
  ASSERT_TRUE(about);
  EXPECT_EQ(about->status, 200);
}

Answer served(const std::string& installer) {
  return Answer::content(installer);
}

std::string portOf(const SupportSite& site) {
  return std::to_string(site.port());
}

INSTANTIATE_TEST_SUITE_P(
    Site, RefusedUpdate,
    ::testing::Values(
        RefusedCase{"ManifestNotFound",
                    [](SupportSite& s, const std::string& i) {
                      // Publishes a good release, then replaces the manifest with a 404.
                      publishRelease(s, "0.7.0", sha256Hex(i), served(i));
                      s.publish(kManifest, Answer::content("introuvable", 404));
                    },
                    kCheckFailed, "", 0},
        RefusedCase{"SameVersion",
                    [](SupportSite& s, const std::string& i) { publishRelease(s, "0.6.0", sha256Hex(i), served(i)); },
                    kUpToDate, "", 0},
        RefusedCase{
            "DigestOfSixtyThreeDigits",
            [](SupportSite& s, const std::string& i) { publishRelease(s, "0.7.0", sha256Hex(i).substr(1), served(i)); },
            kNotPrepared, "empreinte de mise à jour invalide", 0},
        RefusedCase{"InstallerNotFound",
                    [](SupportSite& s, const std::string& i) {
                      publishRelease(s, "0.7.0", sha256Hex(i), Answer::content("introuvable", 404));
                    },
                    kNotPrepared, "serveur de mise à jour indisponible", 1},
        RefusedCase{"ThreeRedirects",
                    [](SupportSite& s, const std::string& i) {
                      // Three redirects before the content; the site counts 3 requests for the
                      // installer path before the program gives up.
                      publishRelease(s, "0.7.0", sha256Hex(i), served(i).afterRedirects(3));
                    },
                    kNotPrepared, "téléchargement impossible", 3},
        RefusedCase{"RedirectToAnotherHost",
                    [](SupportSite& s, const std::string& i) {
                      publishRelease(s, "0.7.0", sha256Hex(i),
                                     served(i).afterRedirects(1, "https://127.0.0.1:" + portOf(s)));
                    },
                    kNotPrepared, "téléchargement impossible", 1},
        RefusedCase{"RedirectToHttp",
                    [](SupportSite& s, const std::string& i) {
                      // Same host, but the redirect leaves https.
                      publishRelease(s, "0.7.0", sha256Hex(i),
                                     served(i).afterRedirects(1, "http://localhost:" + portOf(s)));
                    },
                    kNotPrepared, "téléchargement impossible", 1},
        RefusedCase{"DeclaredNinetyMillionBytes",
                    [](SupportSite& s, const std::string& i) {
                      // Declares 90000000 bytes; the program refuses after this one request.
                      publishRelease(s, "0.7.0", sha256Hex(i), Answer::declared(90'000'000));
                    },
                    kNotPrepared, "fichier de mise à jour trop volumineux", 1},
        RefusedCase{
            "EndlessBodyWithoutLength",
            [](SupportSite& s, const std::string& i) { publishRelease(s, "0.7.0", sha256Hex(i), Answer::endless()); },
            kNotPrepared, "mise à jour incomplète", 1},
        RefusedCase{
            "EmptyBody",
            [](SupportSite& s, const std::string&) { publishRelease(s, "0.7.0", sha256Hex(""), Answer::content("")); },
            kNotPrepared, "mise à jour incomplète", 1},
        RefusedCase{
            "WrongDigest",
            [](SupportSite& s, const std::string& i) { publishRelease(s, "0.7.0", sha256Hex(i + "x"), served(i)); },
            kNotPrepared, "empreinte de sécurité incorrecte", 1},
        RefusedCase{"NotAnExecutable",
                    [](SupportSite& s, const std::string&) {
                      // The digest matches these bytes, but they are not a program.
                      const std::string archive = "PK\x03\x04 une archive, pas un programme";
                      publishRelease(s, "0.7.0", sha256Hex(archive), Answer::content(archive));
                    },
                    kNotPrepared, "le fichier téléchargé n’est pas un programme d’installation valide", 1},
        // The download's time-out (the product's 90 seconds, 3 here) runs out
        // while the body trickles in.
        RefusedCase{"SlowBodyPastTheTimeOut",
                    [](SupportSite& s,
                       const std::string&
                           i) { publishRelease(s, "0.7.0", sha256Hex(i), Answer::trickle(i.substr(0, 200), 1000)); },
                    kNotPrepared, "mise à jour incomplète", 1, std::chrono::seconds(3)}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

struct StartedCase {
  const char* name;
  std::string version;
  // Turns the installer's digest into the text the manifest publishes.
  std::function<std::string(const std::string& digest)> writeDigest;
  int redirects;
  // The version part of the final file name the program should use.
  std::string fileVersion;  // as the final file name carries it
};

void PrintTo(const StartedCase& c, std::ostream* out) {
  *out << c.name;
}

// Keeps the base SetUp, so the product's own download time-out applies.
class StartedUpdate : public UpdateThroughTheProgram, public ::testing::WithParamInterface<StartedCase> {};

TEST_P(StartedUpdate, StartsTheInstallerAfterTheAnswerThenCloses) {
  const StartedCase& c = GetParam();
  const std::string installer = installerBytes();
  publishRelease(*site_, c.version, c.writeDigest(sha256Hex(installer)), served(installer).afterRedirects(c.redirects));
  // Left by earlier attempts: a broken temporary file and an older file of
  // the same version are replaced; another version's installer stays.
  const std::string finalPath = updatesDir() + "/" + finalName(c.fileVersion);
  const std::string otherVersion = updatesDir() + "/" + finalName("0.5.0");
  // Leftovers in the updates folder: a partial download, an older file of the same name, and
  // another version's installer.
  writeFile(finalPath + ".part", "moitié");
  writeFile(finalPath, "ancien");
  writeFile(otherVersion, "0.5.0");
  ASSERT_TRUE(app_->start());

  const auto reply = app_->post("/api/update/install", "");
  const auto answered = Clock::now();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body,
            R"({"message":"La mise à jour a été vérifiée. Morvelan Talverine va se fermer puis se rouvrir à jour.",)"
            R"("ok":true,"version":")" +
                c.version + "\"}\n");
  // The program closes by itself about 0.9 s after its answer, not at once.
  EXPECT_EQ(app_->waitExit(std::chrono::milliseconds(300)), std::nullopt);
  // The installer had been started when the answer came: that is logged first.
  const std::string verifiedLine = " mise à jour " + c.version + " téléchargée et vérifiée\n";
  EXPECT_NE(app_->logText().find(verifiedLine), std::string::npos);

  // Its command line: the final file, the arguments that make it wait, the updates folder.
  const auto recorded = [&] { return lines(readFile(installerLog())); };
  // The installer writes its log shortly after it starts; wait up to 5 s for the file.
  while (!fileExists(installerLog()) && Clock::now() - answered < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Expected lines: the updates folder as a canonical path, the final file, --update, --wait-pid
  // and the program's pid.
  const std::vector<std::string> started{fs::canonical(updatesDir()).string(), finalPath, "--update", "--wait-pid",
                                         std::to_string(app_->pid())};
  EXPECT_EQ(recorded(), started);
  // The installer file now holds exactly the downloaded bytes, and the partial file is gone.
  EXPECT_EQ(readFile(finalPath), installer);
  EXPECT_FALSE(fileExists(finalPath + ".part"));
  EXPECT_EQ(readFile(otherVersion), "0.5.0");

  // Exits with status 0 on its own, within 10 s.
  EXPECT_EQ(app_->waitExit(std::chrono::seconds(10)), 0);
  // 600 ms leaves room below the 0.9 s close.
  EXPECT_GE(Clock::now() - answered, std::chrono::milliseconds(600));
  const std::string log = app_->logText();
  const size_t verified = log.find(verifiedLine);
  const size_t closing = log.find(" fermeture demandée par l’utilisateur\n");
  ASSERT_NE(verified, std::string::npos) << log;
  ASSERT_NE(closing, std::string::npos) << log;
  // The verified line must come before the closing line in the log.
  EXPECT_LT(verified, closing);

  // The installer saw the program end.
  std::vector<std::string> waited = started;
  // The installer adds this line once the pid it waited for has ended.
  waited.push_back("attente terminée");
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (recorded() != waited && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(recorded(), waited);
}

std::string asPublished(const std::string& digest) {
  // Publishes the digest unchanged, in lowercase hex.
  return digest;
}

std::string capitalsWithSpaces(const std::string& digest) {
  std::string upper = digest;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Upper case with spaces before and after and a final newline; the program must still accept it.
  return "  " + upper + " \n";
}

INSTANTIATE_TEST_SUITE_P(
    Site, StartedUpdate,
    ::testing::Values(StartedCase{"Plain", "0.7.0", asPublished, 0, "0.7.0"},
                      StartedCase{"DigestInCapitalsWithSpaces", "0.7.1", capitalsWithSpaces, 0, "0.7.1"},
                      StartedCase{"TwoRedirectsOnTheSite", "1.0", asPublished, 2, "1.0"},
                      StartedCase{"PreReleaseVersion", "1.2.3-beta", asPublished, 0, "1.2.3-"}),
    [](const ::testing::TestParamInfo<StartedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talverine::testing
