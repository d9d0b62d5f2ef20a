// The Linux readings through the real program, on a staged system: /proc,
// /etc, the signature folder, the program folders and the application
// entries are read below a folder of the test's own.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "running_app.h"

namespace talverine::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// Seconds in a day; 2 * kDay gives a signature age of 172800 seconds.
constexpr int64_t kDay = 24 * 3600;

// A command line as /proc shows it: each argument ended by a NUL.
std::string commandLine(std::initializer_list<std::string> args) {
  std::string out;
  // a + '\0' appends the NUL as one char, so {"/sbin/init"} gives "/sbin/init" followed by a NUL
  // (11 bytes), and an empty list gives an empty string.
  for (const auto& a : args) out += a + '\0';
  return out;
}

// A staged machine: the program reads the system's files below root.
class StagedSystem {
 public:
  // Exposes the staged folder so a case can write extra files below it, such as ufw.conf, next to
  // what program and process put there.
  const TempDir& root() const { return root_; }

  // Writes an executable file (the third argument of writeFile) at root_/path. The default script
  // only exits with status 0, which is enough where a case needs the file to exist and run.
  void program(const std::string& path, const std::string& script = "#!/bin/sh\nexit 0\n") const {
    writeFile(root_ / path, script, true);
  }
  // Stages one process as a folder named by its pid under proc, with comm, stat, cmdline, cgroup
  // and an exe link. The default cgroup places it in init.scope.
  void process(int pid, const std::string& command, int parent, const std::string& exe, std::string cmdline,
               long residentPages, const std::string& cgroup = "0::/init.scope\n") const {
    const std::string dir = "proc/" + std::to_string(pid);
    writeFile(root_ / (dir + "/comm"), command + "\n");
    // The stat line holds the pid, the command in parentheses, state S and the parent pid, then
    // fixed fields, then residentPages. Only those four values change from one process to the
    // next.
    writeFile(root_ / (dir + "/stat"), std::to_string(pid) + " (" + command + ") S " + std::to_string(parent) +
                                           " 1 1 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 100 1000000 " +
                                           std::to_string(residentPages) + " 18446744073709551615 1 1 0 0 0\n");
    writeFile(root_ / (dir + "/cmdline"), cmdline);
    writeFile(root_ / (dir + "/cgroup"), cgroup);
    // The kernel gives the executable's path with every link followed.
    std::error_code ec;
    // With an error_code, canonical reports failure through ec instead of throwing. That happens
    // for an empty exe or for a path outside the staged root that does not exist here.
    const fs::path real = fs::canonical(exe, ec);
    // An empty exe gives no link at all, so that process has no executable to read. An
    // unresolvable path is linked as given, and the link then points outside the staged system.
    if (!exe.empty()) fs::create_symlink(ec ? fs::path(exe) : real, root_ / (dir + "/exe"));
  }
  // The ClamAV daemon running from its installed program, with its
  // signatures built `age` seconds ago.
  void clamd(int64_t age) const {
    // Installs the daemon's program, then stages systemd as pid 1 and clamd as pid 812. Its exe
    // link resolves to the staged program, so the daemon runs from where it is installed.
    program("usr/sbin/clamd");
    process(1, "systemd", 0, "", commandLine({"/sbin/init"}), 3000);
    process(812, "clamd", 1, root_ / "usr/sbin/clamd", commandLine({"/usr/sbin/clamd", "--foreground=true"}), 300000);
    // Whole epoch seconds minus the age: clamd(2 * kDay) stamps now − 172800, and clamd(0) stamps
    // the current second.
    const int64_t built =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() -
        age;
    // The last colon-separated field of the header carries the build time.
    std::string header = "ClamAV-VDB:01 Jan 2026 00-00 +0000:27500:2070000:90:X:X:raynman:" + std::to_string(built);
    // Pads the header with spaces to 512 bytes, the fixed header length of a ClamAV database file.
    // The bytes written after it are not a real signature set.
    header.resize(512, ' ');
    writeFile(root_ / "var/lib/clamav/daily.cld", header + "compressed signatures");
  }
  AppOptions options() const {
    AppOptions o;
    // Points the program at the staged folder, so the files it would read below / are read below
    // root_.
    o.env["TALVERINE_TEST_SYSTEM_ROOT"] = root_.path();
    return o;
  }

 private:
  TempDir root_;
};

// Returns the string "no answer" when the request fails or is not 200. An is_object assertion then
// fails and prints that value. A 200 body that is not JSON still makes parse throw.
json diagnose(const RunningApp& app, const std::string& key) {
  const auto res = app.get("/api/diagnose?key=" + key);
  if (!res || res->status != 200) return json("no answer");
  return json::parse(res->body);
}

// A tool of the system that prints captured output and ends with a status.
std::string standIn(const std::string& output, int status = 0) {
  // The quoted 'END' delimiter keeps the shell from expanding $ or backquotes inside output.
  // Output must end with a newline so that END stands alone on its own line.
  return "#!/bin/sh\ncat <<'END'\n" + output + "END\nexit " + std::to_string(status) + "\n";
}

// A ruleset with only a nat masquerade for the container subnet and a forward chain with policy
// drop. No chain hooks input, so nothing filters traffic coming in to the machine.
constexpr const char* kContainersOnly =
    "table ip nat {\n\tchain POSTROUTING {\n\t\ttype nat hook postrouting priority srcnat; policy accept;\n"
    "\t\toifname != \"docker0\" ip saddr 172.17.0.0/16 counter packets 3 bytes 180 masquerade\n\t}\n}\n"
    "table ip filter {\n\tchain FORWARD {\n\t\ttype filter hook forward priority filter; policy drop;\n\t}\n"
    "\tchain DOCKER {\n\t}\n}\n";

TEST(LinuxReadings, ProtectionReadsUfwFirewalldRulesetsAndSignatureAge) {
  // Decides the firewall expected in the last case, where only the administrator is assumed to see
  // the whole ruleset.
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    std::function<void(const StagedSystem&)> stage;
    std::string antivirus, firewall, level;
  };
  // Each case stages a fresh system through its stage function. With nothing staged, all three
  // expected statuses are check.
  const Case cases[] = {
      {"NothingToRead", [](const StagedSystem&) {}, "check", "check", "check"},
      {"UfwEnabledAndCurrentSignatures",
       [](const StagedSystem& s) {
         // ufw is installed and its configuration says ENABLED=yes; with 2-day-old signatures
         // every status is expected good.
         s.program("usr/sbin/ufw");
         writeFile(s.root() / "etc/ufw/ufw.conf", "# /etc/ufw/ufw.conf\nENABLED=yes\nLOGLEVEL=low\n");
         s.clamd(2 * kDay);
       },
       "good", "good", "good"},
      {"FirewalldRunningInItsDefaultZone",
       [](const StagedSystem& s) {
         // The script answers "running" to --state and prints "public" for any other call, which
         // stands for the default zone.
         s.program("usr/bin/firewall-cmd",
                   "#!/bin/sh\n[ \"$1\" = --state ] && { echo running; exit 0; }\necho public\n");
         s.clamd(0);
       },
       "good", "good", "good"},
      // Container rules filter nothing coming in. Shown the whole ruleset,
      // the administrator is told there is no firewall; anyone else may have
      // been shown only part of it.
      {"ContainerRulesOnlyAndOldSignatures",
       [](const StagedSystem& s) {
         // nft prints the containers-only ruleset. ufw is installed but ENABLED=no, and the
         // signatures are 30 days old, so the level is expected to be danger.
         s.program("usr/sbin/nft", standIn(kContainersOnly));
         writeFile(s.root() / "etc/ufw/ufw.conf", "ENABLED=no\n");
         s.program("usr/sbin/ufw");
         s.clamd(30 * kDay);
       },
       "bad", root ? "bad" : "check", "danger"},
  };
  // Each pass builds its own StagedSystem and program. The app is declared after system, so the
  // program is destroyed before its staged folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StagedSystem system;
    c.stage(system);
    RunningApp app(system.options());
    ASSERT_TRUE(app.start());
    const json r = diagnose(app, "virus");
    ASSERT_TRUE(r.is_object()) << r;
    // Two checks are expected: the antivirus first, then the firewall.
    ASSERT_EQ(r["checks"].size(), 2u);
    EXPECT_EQ(r["checks"][0]["status"], c.antivirus) << r["checks"][0];
    EXPECT_EQ(r["checks"][1]["status"], c.firewall) << r["checks"][1];
    EXPECT_EQ(r["level"], c.level);
    const json dashboard = json::parse(app.get("/api/dashboard")->body);
    // The dashboard's fourth item follows the diagnosis level, except that danger shows there as
    // bad.
    EXPECT_EQ(dashboard["items"][3]["status"], c.level == "danger" ? "bad" : c.level);
  }
}

TEST(LinuxReadings, ProcessesShowTheApplicationsNamesWithTheirHelpers) {
  StagedSystem system;
  // The executable lives below the staged root, so the exe links of both Firefox processes resolve
  // inside the staged system.
  const std::string firefox = system.root() / "usr/lib/firefox-esr/firefox-esr";
  system.program("usr/lib/firefox-esr/firefox-esr");
  // Name[fr] is the name the French locale should pick. The Exec line names the program by its
  // system path, not by the staged one.
  writeFile(system.root() / "usr/share/applications/firefox-esr.desktop",
            "[Desktop Entry]\nName=Firefox ESR\nName[fr]=Navigateur Firefox\nExec=/usr/lib/firefox-esr/firefox-esr "
            "%u\nType=Application\n");
  // A systemd user app scope; \x2d is systemd's escape for '-', so the scope names firefox-esr,
  // the same id as the desktop file.
  const std::string unit =
      "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-firefox\\x2desr-2761.scope\n";
  system.process(1, "systemd", 0, "", commandLine({"/sbin/init"}), 3000);
  // Parent 1500 is never staged, so the process's own files have to identify it.
  system.process(2761, "firefox-esr", 1500, firefox, commandLine({firefox}), 102400, unit);
  // A helper with its own comm and "-contentproc" in its command line. It shares the browser's exe
  // and scope, and is expected to take the browser's name too.
  system.process(2870, "Isolated Web Co", 2761, firefox, commandLine({firefox, "-contentproc"}), 51200, unit);
  // comm is cut to 15 characters as the kernel does. The executable is not staged, so the label
  // "gnome-text-editor" has to come from the link or the command line.
  system.process(3001, "gnome-text-edit", 1500, "/usr/bin/gnome-text-editor",
                 commandLine({"/usr/bin/gnome-text-editor"}), 25600);
  AppOptions options = system.options();
  // LC_ALL and LC_MESSAGES are removed because they take precedence over LANG for messages.
  // XDG_DATA_DIRS is removed so the default applications folder under usr/share, staged here, is
  // searched.
  options.env["LANG"] = "fr_FR.UTF-8";
  options.env["LC_ALL"] = std::nullopt;
  options.env["LC_MESSAGES"] = std::nullopt;
  options.env["XDG_DATA_DIRS"] = std::nullopt;
  RunningApp app(options);
  ASSERT_TRUE(app.start());

  const json r = diagnose(app, "processes");
  ASSERT_TRUE(r.is_object()) << r;
  std::vector<std::string> labels;
  for (const json& check : r["checks"]) labels.push_back(check["label"]);
  // The first process's executable may not be read: its command line names it.
  const std::vector<std::string> expected = {"Navigateur Firefox", "Navigateur Firefox", "gnome-text-editor", "init"};
  EXPECT_EQ(labels, expected);
  // 102400 pages of 4 KiB make 400 MiB, the figure the detail text shows.
  EXPECT_EQ(r["checks"][0]["detail"], "Utilise environ 400 Mo de place de travail actuellement.");
}

TEST(LinuxReadings, StorageNamesTheMountPointAndFallsBackToTheSystem) {
  StagedSystem system;
  {
    // The app is built before start so its home is known before mountinfo is written with that
    // home as a mount point.
    RunningApp app(system.options());
    fs::create_directories(app.home() / "home");
    // Made canonical because mountinfo lists resolved paths, and the temporary folder may be
    // reached through a link.
    const std::string home = fs::canonical(app.home() / "home").string();
    // Two ext4 mounts: / and the home folder below it. The technical line should name the deeper
    // mount, the one that holds the home.
    writeFile(system.root() / "proc/self/mountinfo",
              "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
              "40 22 259:3 / " +
                  home + " rw,relatime shared:30 - ext4 /dev/nvme0n1p3 rw\n");
    ASSERT_TRUE(app.start());
    // The technical detail profile is what makes the answer carry a "technical" member.
    ASSERT_TRUE(app.post("/api/profile", R"({"detail":"technical"})"));
    const json r = diagnose(app, "storage");
    // rfind(x, 0) == 0 is a prefix test: the technical text must begin with the mount point
    // followed by a space.
    EXPECT_EQ(r["technical"].get<std::string>().rfind(home + " ", 0), 0u) << r;
  }
  {
    AppOptions options = system.options();
    // The same staged mountinfo is still present, but HOME names a missing folder, so the answer
    // is expected to use the system's / mount.
    options.env["HOME"] = system.root() / "no-such-home";
    RunningApp app(options);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.post("/api/profile", R"({"detail":"technical"})"));
    const json r = diagnose(app, "storage");
    EXPECT_NE(r["level"], "unknown") << r;
    EXPECT_EQ(r["technical"].get<std::string>().rfind("/ ", 0), 0u) << r;
  }
}

// A virtual machine whose host gives most of the processor to others: of
// every 100 ticks /proc/stat counts, 10 are work, 10 rest and 80 stolen.
// The counters grow while the program samples them; each file is replaced
// whole, so no sample reads half of one.
class StolenTicks {
 public:
  // Writes step 0 before the thread starts, so /proc/stat exists before the program can read it.
  explicit StolenTicks(const fs::path& proc) : stat_(proc / "stat") {
    write(0);
    thread_ = std::thread([this] {
      // Every 5 ms each counter moves: work by 10 and stolen by 80. The loop ends once the
      // destructor sets done_.
      for (uint64_t step = 1; !done_; ++step) {
        write(step);
        std::this_thread::sleep_for(5ms);
      }
    });
  }
  ~StolenTicks() {
    // done_ is set before join, so the thread leaves its loop and stops writing before stat_ goes
    // away.
    done_ = true;
    thread_.join();
  }

 private:
  void write(uint64_t step) const {
    // Fields follow the /proc/stat cpu order: user, nice, system, idle, iowait, irq, softirq,
    // steal, guest, guest_nice. work fills both user and idle.
    const std::string work = std::to_string(1000 + 10 * step);
    writeFile(stat_.string() + ".new",
              "cpu  " + work + " 0 0 " + work + " 0 0 0 " + std::to_string(8000 + 80 * step) + " 0 0\ncpu0 0 0 0 0\n");
    // A rename within one filesystem replaces stat in a single step, so a reader sees either the
    // old file or the new one.
    fs::rename(stat_.string() + ".new", stat_);
  }
  fs::path stat_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

TEST(LinuxReadings, ProcessorLoadLeavesOutTimeStolenByTheHost) {
  StagedSystem system;
  // 8000000 kB in total with 6000000 kB available leaves 2000000 kB taken, which is 25 %.
  writeFile(system.root() / "proc/meminfo", "MemTotal:       8000000 kB\nMemAvailable:   6000000 kB\n");
  // Declared before app, so the program ends first and the counters keep moving for its whole
  // life.
  const StolenTicks ticks(system.root() / "proc");
  RunningApp app(system.options());
  ASSERT_TRUE(app.start());

  const json r = diagnose(app, "slow");
  ASSERT_TRUE(r.is_object()) << r;
  ASSERT_FALSE(r["charts"].empty()) << r;
  const json& samples = r["charts"][0]["values"];
  // Eight samples of processor load are expected in the first chart.
  ASSERT_EQ(samples.size(), 8u) << r;
  // Half the time this machine had was work; counted as work, the stolen
  // time would make it 90 %. A sample between two equal readings is 0.
  int measured = 0;
  for (const json& v : samples) {
    // Between two readings k steps apart, user rises 10k, idle 10k and steal 80k. Leaving steal
    // out gives 10k / (10k + 10k) = 50; with no step between them the sample is 0.
    EXPECT_TRUE(v == 0 || v == 50) << samples;
    measured += v == 50 ? 1 : 0;
  }
  EXPECT_GT(measured, 0) << samples;
  // The memory is read from the staged machine too: a quarter of it is taken.
  for (const json& v : r["charts"][1]["values"]) EXPECT_EQ(v, 25) << r["charts"][1];
}

// Posts to start the scan, then polls every 20 ms until running is false or 20 s pass. The last
// state is returned, which may still be running.
json scanToItsEnd(const RunningApp& app) {
  json state = json::parse(app.post("/api/security/scan", "")->body);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (state["running"] == true && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    state = json::parse(app.get("/api/security/scan")->body);
  }
  return state;
}

TEST(LinuxReadings, QuickScanGoesThroughTheRunningDaemon) {
  StagedSystem system;
  // A daemon running from its installed program should make the scan go through clamdscan.
  system.clamd(0);
  const std::string scanner = readFile(TALVERINE_FIXTURES_DIR "/fake_scanner.sh");
  // Both scanners run the same fixture script; the log it writes tells which one was started.
  system.program("usr/bin/clamdscan", scanner);
  system.program("usr/bin/clamscan", scanner);
  AppOptions options = system.options();
  options.env["TALVERINE_TEST_SCANNER_LOG"] = system.root() / "scanner.log";
  RunningApp app(options);
  // Documents is created before start; it is the only folder in the expected scanner command line.
  fs::create_directories(app.home() / "home/Documents");
  ASSERT_TRUE(app.start());

  const json state = scanToItsEnd(app);
  EXPECT_EQ(state["running"], false);
  EXPECT_EQ(state["available"], true);
  // Expected command: the staged clamdscan, --fdpass, --infected, the end of options marker, then
  // the Documents folder.
  EXPECT_EQ(readFile(system.root() / "scanner.log"),
            system.root() / "usr/bin/clamdscan --fdpass --infected -- " + app.home() / "home/Documents\n");
}

TEST(LinuxReadings, ScannerWithoutPersonalFoldersSaysSo) {
  StagedSystem system;
  // Only clamscan is installed, and the home has no personal folders.
  system.program("usr/bin/clamscan", readFile(TALVERINE_FIXTURES_DIR "/fake_scanner.sh"));
  RunningApp app(system.options());
  ASSERT_TRUE(app.start());
  // The POST's own answer already reports running false, with no polling.
  const json state = json::parse(app.post("/api/security/scan", "")->body);
  EXPECT_EQ(state["running"], false);
  EXPECT_EQ(state["message"],
            "L’analyse rapide est installée, mais je ne trouve aucun de vos dossiers personnels à analyser sur ce "
            "PC. Le contrôle de l’état général reste disponible dans Talverine.");
}

}  // namespace
}  // namespace talverine::testing
