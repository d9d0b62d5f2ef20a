/*
 * Tests how the quick scan picks a scanner program, runs it in the background and reports on it
 * through the request handler. ScanTest points every folder the search reads (ProgramData,
 * ProgramFiles, PATH, home and a test system root) at a temporary tree, and restores the
 * environment in TearDown. plant copies a scripted fixture scanner into place, whose output, exit
 * status, wait file and run log are steered by further variables. ScanApiTest adds a SecurityScan
 * logging into a data folder, drives it with GET and POST, and polls until a scan stops. The plain
 * tests cover outcome messages and the JSON form of the state.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "security/security_scan_api.h"
#include "temp_dir.h"

namespace talverine {
namespace {

namespace fs = std::filesystem;

// Compared as text, the old name is the greater one: after the common "4.18." prefix, '9' follows
// '2'. A search taking the greatest folder name first therefore reaches it before the numerically
// newer one.
constexpr const char* kOldPlatform = "4.18.9000.1-0";
constexpr const char* kNewPlatform = "4.18.24090.11-0";
const fs::path kFakeScanner = fs::path(TALVERINE_FIXTURES_DIR) / "fake_scanner.sh";

// Returns empty text when the file cannot be opened, because nothing streams from an unopened
// buffer. scannerStarts relies on this to count 0 before any run.
std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A temporary ProgramData, ProgramFiles, home and search path, with the
// environment put back afterwards.
class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every later path hangs off root_, so a missing temporary folder must stop the test here.
    ASSERT_FALSE(temp_.path().empty());
    root_ = temp_.path();
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "data");
    setEnv("ProgramData", (root_ / "programdata").string());
    setEnv("ProgramFiles", (root_ / "programfiles").string());
    setEnv("PATH", (root_ / "bin").string());
    setEnv("TALVERINE_TEST_SYSTEM_ROOT", system().string());  // no scanner of the machine's own
    setEnv("HOME", (root_ / "home").string());
    // Removing these leaves HOME, inside the tree, as the only variable here that points at a user
    // folder.
    for (const char* name : {"USERPROFILE", "XDG_CONFIG_HOME", "OneDrive"}) setEnv(name, std::nullopt);
    setEnv("TALVERINE_TEST_SCANNER_LOG", scannerLog().string());
    // The fixture's steering variables start unset, so each test sets only what it needs and no
    // value from the outer environment leaks in.
    setEnv("TALVERINE_TEST_SCANNER_OUTPUT", std::nullopt);
    setEnv("TALVERINE_TEST_SCANNER_EXIT", std::nullopt);
    setEnv("TALVERINE_TEST_SCANNER_WAIT_FOR", std::nullopt);
  }

  // Puts back every name touched, unsetting those that were unset before, so one test's
  // environment cannot reach the next.
  void TearDown() override {
    for (const auto& [name, value] : saved_) putEnv(name, value);
  }

  // Only the first change of a name records its prior value. A second setEnv in the same test,
  // such as the ones in UnsetFoldersAreNotLookedIn, therefore cannot overwrite what TearDown must
  // restore.
  void setEnv(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    putEnv(name, value);
  }

  fs::path platformScanner(const char* folder) const {
    return root_ / "programdata/Microsoft/Windows Defender/Platform" / folder / "MpCmdRun.exe";
  }
  fs::path programFilesScanner() const { return root_ / "programfiles/Windows Defender/MpCmdRun.exe"; }
  fs::path scannerLog() const { return root_ / "scanner.log"; }
  // The system's folders as the program reads them.
  fs::path system() const { return root_ / "system"; }

  // Overwrites any earlier copy and sets mode 0755, so the search finds a runnable regular file.
  static void plant(const fs::path& where) {
    fs::create_directories(where.parent_path());
    fs::copy_file(kFakeScanner, where, fs::copy_options::overwrite_existing);
    fs::permissions(where, fs::perms(0755));
  }

  testing::TempDir temp_;
  fs::path root_;

 private:
  static void putEnv(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

// Platform folders are tried before Program Files, and a platform folder counts only if it holds a
// scanner file. An empty folder, or a folder bearing the scanner's own name, is skipped. With no
// candidate the path is empty and findQuickScanner offers no command, since no clamscan is planted
// here.
TEST_F(ScanTest, DefenderCandidatesInTextOrderThenProgramFiles) {
  struct Case {
    const char* name;
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    fs::path expected;
  };
  const Case cases[] = {
      {"BothPlatformsFirstInTextOrder",
       {platformScanner(kOldPlatform), platformScanner(kNewPlatform), programFilesScanner()},
       {},
       platformScanner(kOldPlatform)},
      {"FirstPlatformWithoutScanner",
       {platformScanner(kNewPlatform), programFilesScanner()},
       {platformScanner(kOldPlatform).parent_path()},
       platformScanner(kNewPlatform)},
      {"FolderNamedLikeTheScanner",
       {platformScanner(kNewPlatform)},
       {platformScanner(kOldPlatform)},
       platformScanner(kNewPlatform)},
      {"OnlyProgramFiles",
       {programFilesScanner()},
       {platformScanner(kOldPlatform).parent_path(), platformScanner(kNewPlatform).parent_path()},
       programFilesScanner()},
      {"None", {}, {platformScanner(kOldPlatform).parent_path()}, {}},
  };
  for (const Case& c : cases) {
    // plant and create_directories only add, so without this wipe files left by the previous case
    // would be found.
    fs::remove_all(root_ / "programdata");
    fs::remove_all(root_ / "programfiles");
    for (const auto& f : c.folders) fs::create_directories(f);
    for (const auto& f : c.files) plant(f);
    EXPECT_EQ(defenderScannerPath(), c.expected.string()) << c.name;
    EXPECT_EQ(findQuickScanner().command.has_value(), !c.expected.empty()) << c.name;
  }
}

// With ProgramFiles unset and ProgramData empty, neither folder is searched, so the scanner
// planted under the temporary Program Files is not found.
TEST_F(ScanTest, UnsetFoldersAreNotLookedIn) {
  plant(programFilesScanner());
  setEnv("ProgramFiles", std::nullopt);
  setEnv("ProgramData", "");
  EXPECT_EQ(defenderScannerPath(), "");
}

// clamscan is looked for under the system root, not on PATH. It scans the personal folders that
// exist, Documents then Downloads, placed after "--" so no folder name is read as an option, and
// exit status 1 counts as a detection. Once a Defender scanner appears it wins, with its
// quick-scan arguments and no detection status.
TEST_F(ScanTest, ClamscanOverPersonalFoldersComesAfterDefender) {
  plant(root_ / "bin/clamscan");  // on the session's search path only: not taken
  fs::create_directories(root_ / "home/Documents");
  fs::create_directories(root_ / "home/Downloads");
  EXPECT_FALSE(findQuickScanner().command);
  EXPECT_EQ(findQuickScanner().unavailable, kScanUnavailable);

  plant(system() / "usr/bin/clamscan");
  auto scanner = findQuickScanner().command;
  ASSERT_TRUE(scanner);
  EXPECT_EQ(scanner->program, (system() / "usr/bin/clamscan").string());
  const std::vector<std::string> args = {"--recursive", "--infected", "--", (root_ / "home/Documents").string(),
                                         (root_ / "home/Downloads").string()};
  EXPECT_EQ(scanner->args, args);
  EXPECT_EQ(scanner->detectionExitCode, 1);

  plant(programFilesScanner());
  scanner = findQuickScanner().command;
  ASSERT_TRUE(scanner);
  EXPECT_EQ(scanner->program, programFilesScanner().string());
  EXPECT_EQ(scanner->args, (std::vector<std::string>{"-Scan", "-ScanType", "1"}));
  EXPECT_EQ(scanner->detectionExitCode, std::nullopt);
}

// The daemon route needs a fake /proc entry whose comm is clamd and whose exe link resolves to the
// installed daemon. While the link points at another program, clamscan stays chosen. After
// relinking to the planted daemon's canonical path, clamdscan is chosen with --fdpass. Downloads
// does not exist here, so only Documents is passed.
TEST_F(ScanTest, RunningDaemonScansThroughClamdscan) {
  plant(system() / "usr/bin/clamscan");
  plant(system() / "usr/bin/clamdscan");
  plant(system() / "usr/sbin/clamd");
  fs::create_directories(root_ / "home/Documents");
  // A process of that name that is not the installed daemon does not count.
  fs::create_directories(system() / "proc/1");
  std::ofstream(system() / "proc/1/comm") << "systemd\n";
  fs::create_directories(system() / "proc/812");
  std::ofstream(system() / "proc/812/comm") << "clamd\n";
  fs::create_symlink(root_ / "bin/clamscan", system() / "proc/812/exe");
  EXPECT_EQ(findQuickScanner().command->program, (system() / "usr/bin/clamscan").string());

  fs::remove(system() / "proc/812/exe");
  fs::create_symlink(fs::canonical(system() / "usr/sbin/clamd"), system() / "proc/812/exe");
  const auto scanner = findQuickScanner().command;
  ASSERT_TRUE(scanner);
  EXPECT_EQ(scanner->program, (system() / "usr/bin/clamdscan").string());
  const std::vector<std::string> args = {"--fdpass", "--infected", "--", (root_ / "home/Documents").string()};
  EXPECT_EQ(scanner->args, args);
  EXPECT_EQ(scanner->detectionExitCode, 1);
}

// A scanner with neither Documents nor Downloads to scan gives no command and the no-folders
// reason, not the general unavailable one.
TEST_F(ScanTest, ScannerWithoutPersonalFoldersSaysSo) {
  plant(system() / "usr/bin/clamscan");
  const QuickScanner found = findQuickScanner();
  EXPECT_FALSE(found.command);
  EXPECT_EQ(found.unavailable, kScanNoFolders);
}

// Exit 1 is a detection only for a command that names 1 as its detection status: Defender names
// none, so its exit 1 is an abnormal end. Another status with error output is abnormal. Running
// past the limit gives the too-long message even with status 0. A command that could not start at
// all ends abnormally.
TEST(ScanOutcome, DetectionStatusCountsOnlyForTheScannerThatHasOne) {
  const ScannerCommand defender{"MpCmdRun.exe", {}, std::nullopt};
  const ScannerCommand clamscan{"clamscan", {}, 1};
  using platform::RunOutcome;
  EXPECT_EQ(scanOutcomeMessage(RunOutcome{1, false, "Infected files: 1\n"}, clamscan), kScanSignal);
  EXPECT_EQ(scanOutcomeMessage(RunOutcome{1, false, "Infected files: 1\n"}, defender), kScanAbnormalEnd);
  EXPECT_EQ(scanOutcomeMessage(RunOutcome{2, false, "ERROR: no database\n"}, clamscan), kScanAbnormalEnd);
  EXPECT_EQ(scanOutcomeMessage(RunOutcome{0, true, ""}, defender), kScanTooLong);  // the limit wins over the status
  EXPECT_EQ(scanOutcomeMessage(Error{"No such file"}, defender), kScanAbnormalEnd);
  // Ended without a status that could be read: its report still counts.
  EXPECT_EQ(scanOutcomeMessage(RunOutcome{-1, false, "1 menace trouvée"}, defender), kScanSignal);
}

// A default state serializes both times as the zero time and its flags as false. A set time keeps
// its fraction: 1'765'000'000'250'000'000 ns is 1765000000.25 s, so ".25" appears, and parsing the
// text gives back the same TimePoint.
TEST(ScanStateJson, UnsetTimesAreTheZeroTime) {
  SecurityScanState s;
  EXPECT_EQ(toJson(s).dump(), R"({"running":false,"available":false,"startedAt":"0001-01-01T00:00:00Z",)"
                              R"("endedAt":"0001-01-01T00:00:00Z","message":""})");
  const TimePoint started(std::chrono::nanoseconds(1'765'000'000'250'000'000));
  s.startedAt = started;
  const auto json = toJson(s);
  const std::string text = json["startedAt"];
  EXPECT_NE(text.find(".25"), std::string::npos) << text;
  EXPECT_EQ(parseRfc3339(text), started);
}

// The scan state and the background scan it may start; every test waits for
// the end of its scan before the state goes away.
class ScanApiTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    // The data folder is where the program log that endLogLines reads is written.
    scan_ = std::make_unique<SecurityScan>((root_ / "data").string());
  }

  nlohmann::json get() { return call("GET"); }
  nlohmann::json post() { return call("POST"); }

  // Every GET or POST must answer 200 with JSON. parse throws on anything else, which fails the
  // test.
  nlohmann::json call(const char* method) {
    Request req;
    req.method = method;
    req.path = "/api/security/scan";
    const Reply r = handleSecurityScan(*scan_, req);
    EXPECT_EQ(r.status, 200);
    return nlohmann::json::parse(r.body);
  }

  // Polls every 20 ms. After 30 s it returns the last state anyway, so a hung scan fails the
  // caller's expectations instead of blocking the run.
  nlohmann::json waitForEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      nlohmann::json state = get();
      if (!state["running"].get<bool>() || std::chrono::steady_clock::now() > deadline) return state;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // The fixture appends one line per run, so lines count starts; with no log yet the count is 0.
  int scannerStarts() const {
    const std::string log = readAll(scannerLog());
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }

  int endLogLines() const {
    const std::string log = readAll(root_ / "data/talverine.log");
    int n = 0;
    // Advancing pos past each match's first character keeps the same match from being counted
    // twice.
    for (size_t pos = 0; (pos = log.find(" analyse rapide sécurité terminée\n", pos)) != std::string::npos; ++pos) ++n;
    return n;
  }

  std::unique_ptr<SecurityScan> scan_;
};

// Before any POST, each GET searches afresh: available is false, then true once a scanner is
// planted. Nothing is stored, and no scanner runs.
TEST_F(ScanApiTest, FirstGetSaysIdleAndWhetherAScannerExists) {
  for (bool present : {false, true}) {
    if (present) plant(programFilesScanner());
    const auto state = get();
    EXPECT_EQ(state["running"], false);
    EXPECT_EQ(state["available"], present);
    EXPECT_EQ(state["startedAt"], "0001-01-01T00:00:00Z");
    EXPECT_EQ(state["endedAt"], "0001-01-01T00:00:00Z");
    EXPECT_EQ(state["message"], "Aucune analyse lancée.");
  }
  EXPECT_EQ(scan_->state, SecurityScanState{});  // a GET remembers nothing
  EXPECT_EQ(scannerStarts(), 0);
}

// The POST without a scanner stores its unavailable answer, and later GETs return that stored
// state even after a scanner is planted. Only the next POST searches again and starts the scan.
TEST_F(ScanApiTest, WithoutScannerPostSaysUnavailableUntilOneIsFound) {
  const char* unavailable =
      "L’analyse rapide intégrée n’est pas disponible avec la protection installée sur ce PC. Le contrôle de l’état "
      "général reste disponible dans Talverine.";
  EXPECT_EQ(post()["message"], unavailable);
  plant(programFilesScanner());
  const auto later = get();
  EXPECT_EQ(later["available"], false);
  EXPECT_EQ(later["message"], unavailable);

  const auto started = post();
  EXPECT_EQ(started["running"], true);
  EXPECT_EQ(started["available"], true);
  EXPECT_EQ(waitForEnd()["running"], false);
}

// The fixture's output and exit status, passed as text through the environment, whether it hangs
// past the limit, and the final message expected.
struct OutcomeCase {
  const char* name;
  const char* output;
  const char* exitCode;
  bool hangs;
  const char* message;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

// With the Defender command, exit 0 is a clean end whatever the output says. With exit 2, THREAT
// or Menace in the output makes it a signal; without them it is an abnormal end. The hang case
// says threat, yet the limit decides its message.
const OutcomeCase kOutcomeCases[] = {
    {"CleanEnd", "Scan finished. THREAT words do not matter here\n", "0", false,
     "Analyse rapide terminée. Je vous conseille de relancer maintenant le contrôle « J’ai peur d’avoir un virus » "
     "pour relire l’état de protection."},
    {"ThreatInCapitals", "Found 1 THREAT\n", "2", false,
     "L’analyse s’est terminée avec un signal qui mérite une vérification. Relancez le contrôle de sécurité dans "
     "Talverine puis poursuivez avec Morvelan si nécessaire."},
    {"FrenchWord", "Une Menace a été trouvée\n", "2", false,
     "L’analyse s’est terminée avec un signal qui mérite une vérification. Relancez le contrôle de sécurité dans "
     "Talverine puis poursuivez avec Morvelan si nécessaire."},
    {"FailureWithoutTheWords", "Scan failed\n", "2", false,
     "L’analyse rapide n’a pas pu se terminer normalement. Votre protection n’a pas été désactivée. Relancez le "
     "contrôle de sécurité dans Talverine."},
    {"HangsPastTheLimit", "threat\n", "0", true,
     "L’analyse rapide a pris trop de temps et a été arrêtée. Rien d’autre n’a été modifié."},
};

class ScanOutcomeApi : public ScanApiTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ScanOutcomeApi, EndsWithItsMessageAndOneLogLine) {
  const OutcomeCase& c = GetParam();
  plant(platformScanner(kNewPlatform));
  setEnv("TALVERINE_TEST_SCANNER_OUTPUT", c.output);
  setEnv("TALVERINE_TEST_SCANNER_EXIT", c.exitCode);
  // The fixture waits for a file that is never created, so only the limit stops it.
  if (c.hangs) setEnv("TALVERINE_TEST_SCANNER_WAIT_FOR", (root_ / "never").string());
  // A 500 ms limit keeps the hang case short.
  scan_->limit = std::chrono::milliseconds(500);

  const auto started = post();
  EXPECT_EQ(started["running"], true);
  EXPECT_EQ(started["message"], "Analyse rapide en cours. Vous pouvez laisser Talverine ouvert.");
  EXPECT_EQ(started["endedAt"], "0001-01-01T00:00:00Z");

  const auto ended = waitForEnd();
  EXPECT_EQ(ended["running"], false);
  EXPECT_EQ(ended["available"], true);
  EXPECT_EQ(ended["message"], c.message);
  EXPECT_EQ(ended["startedAt"], started["startedAt"]);
  // endedAt must come strictly after startedAt. The run must log exactly one end line, and the
  // fixture must have run once, from the new platform folder, the only one planted, with the
  // quick-scan arguments.
  EXPECT_GT(parseRfc3339(ended["endedAt"].get<std::string>()), parseRfc3339(ended["startedAt"].get<std::string>()));
  EXPECT_EQ(endLogLines(), 1);
  EXPECT_EQ(readAll(scannerLog()), platformScanner(kNewPlatform).string() + " -Scan -ScanType 1\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanOutcomeApi, ::testing::ValuesIn(kOutcomeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanApiTest, ScannerThatCannotStartEndsAbnormally) {
  const fs::path scanner = programFilesScanner();
  fs::create_directories(scanner.parent_path());
  // The search accepts the file as a candidate, so the POST starts a run. Starting it fails, and
  // the state ends with the abnormal-end message and one end line.
  std::ofstream(scanner) << "not a program";  // a file, so a candidate, but not one that runs
  EXPECT_EQ(post()["running"], true);
  EXPECT_EQ(waitForEnd()["message"],
            "L’analyse rapide n’a pas pu se terminer normalement. Votre protection n’a pas été désactivée. Relancez "
            "le contrôle de sécurité dans Talverine.");
  EXPECT_EQ(endLogLines(), 1);
}

// While the fixture waits for the release file, a second POST starts nothing and answers the same
// state as a GET. Creating the file lets the run finish, and only then does a POST start a second
// run with a new start time.
TEST_F(ScanApiTest, OneScanAtATimeAndGetAnswersDuringIt) {
  plant(programFilesScanner());
  const fs::path release = root_ / "release";
  setEnv("TALVERINE_TEST_SCANNER_WAIT_FOR", release.string());

  const auto first = post();
  ASSERT_EQ(first["running"], true);
  // The scanner is held until released: these answers come while it runs.
  const auto second = post();
  EXPECT_EQ(second, first);
  const auto during = get();
  EXPECT_EQ(during, first);

  // Writing to the stream creates the file the fixture waits for; its content does not matter.
  std::ofstream(release) << "";
  const auto ended = waitForEnd();
  EXPECT_EQ(ended["running"], false);
  EXPECT_EQ(scannerStarts(), 1);
  EXPECT_EQ(endLogLines(), 1);

  // Once ended, a POST starts a new scan.
  const auto again = post();
  EXPECT_EQ(again["running"], true);
  EXPECT_NE(again["startedAt"], first["startedAt"]);
  waitForEnd();
  EXPECT_EQ(scannerStarts(), 2);
}

// The method is refused before the path is looked at: no path is set here. HEAD is refused too,
// each with status 405 and the same fixed body.
TEST_F(ScanApiTest, OtherMethodsAreRefused) {
  for (const char* method : {"PUT", "DELETE", "HEAD"}) {
    Request req;
    req.method = method;
    const Reply r = handleSecurityScan(*scan_, req);
    EXPECT_EQ(r.status, 405) << method;
    EXPECT_EQ(r.body, "Méthode non autorisée\n");
  }
}

}  // namespace
}  // namespace talverine
