#include "running_app.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/query.h"

// The parent's environment, copied by spawn as the base for the child's.
extern char** environ;

namespace talverine::testing {
namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& content, bool executable) {
  fs::create_directories(fs::path(path).parent_path());
  // Replaces any earlier content of the file.
  std::ofstream(path, std::ios::binary) << content;
  if (executable) fs::permissions(path, fs::perms(0755));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool fileExists(const std::string& path) {
  return fs::exists(path);
}

RunningApp::RunningApp(AppOptions options) : options_(std::move(options)) {}

RunningApp::~RunningApp() {
  if (pid_ > 0 && !exited_) {
    kill();
  }
}

bool RunningApp::start() {
  const std::string fixtures = TALVERINE_FIXTURES_DIR;
  // The stand-in browser sits where the first Edge candidate is looked for.
  if (options_.installBrowser) {
    writeFile(home_ / "pf86/Microsoft/Edge/Application/msedge.exe", readFile(fixtures + "/fake_browser.sh"), true);
  }
  // A PATH of our own: the stand-in opener and the basic tools only.
  fs::create_directories(home_ / "bin");
  if (options_.installOpener) writeFile(home_ / "bin/xdg-open", readFile(fixtures + "/fake_opener.sh"), true);
  for (const auto& [where, fixture] : options_.standIns) {
    writeFile(home_ / where, readFile(fixtures + "/" + fixture), true);
  }
  // Each tool is linked from the first of /usr/bin or /bin that has it; ec swallows failures such
  // as a link left by an earlier start in the same home.
  for (const char* tool : {"sh", "mv", "printf", "cat"}) {
    for (const char* dir : {"/usr/bin/", "/bin/"}) {
      std::error_code ec;
      if (fs::exists(std::string(dir) + tool)) {
        fs::create_symlink(std::string(dir) + tool, home_ / "bin/" + tool, ec);
        break;
      }
    }
  }
  fs::create_directories(home_ / "home");
  fs::create_directories(home_ / "run");
  // Restricts the folder to its owner (0700), as the XDG spec requires of a runtime directory.
  fs::permissions(home_ / "run", fs::perms::owner_all);
  // Logs from an earlier start are removed, so awaitWindowTarget reads only this run's target.
  fs::remove(browserLogPath());
  fs::remove(openerLogPath());

  pid_ = spawn();
  // Cleared so that waitExit polls the new pid, not a cached status.
  exited_ = false;
  if (pid_ <= 0 || !awaitWindowTarget()) return false;
  if (options_.openWindow) visitLaunch();
  return true;
}

pid_t RunningApp::spawn() const {
  // nullopt marks a variable to leave out; later assignments win, so the order is inherited,
  // cleared, home paths, then the test's own options.
  std::map<std::string, std::optional<std::string>> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const char* unset : {"DISPLAY", "WAYLAND_DISPLAY", "ProgramFiles", "ProgramData", "USERPROFILE", "OneDrive",
                            "OneDriveCommercial", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
    env[unset] = std::nullopt;
  }
  env["LOCALAPPDATA"] = home_ / "appdata";
  env["ProgramFiles(x86)"] = home_ / "pf86";
  env["HOME"] = home_ / "home";
  env["PATH"] = home_ / "bin";
  env["XDG_RUNTIME_DIR"] = home_ / "run";
  env["TALVERINE_TEST_BROWSER_LOG"] = browserLogPath();
  env["TALVERINE_TEST_OPENER_LOG"] = openerLogPath();
  for (const auto& [k, v] : options_.env) env[k] = v;

  std::vector<std::string> entries;
  for (const auto& [k, v] : env) {
    if (v) entries.push_back(k + "=" + *v);
  }
  std::vector<char*> envp;
  // envp points into entries, which must outlive the posix_spawn call.
  for (auto& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string binary = TALVERINE_BINARY;
  char* argv[] = {binary.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is appended to output.log and standard error is joined to it, so restarts and
  // second instances add to one file.
  posix_spawn_file_actions_addopen(&actions, 1, outputPath().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number rather than -1, so failure is mapped to -1 here.
  return rc == 0 ? pid : -1;
}

namespace {

// The launch address inside a forwarding page: the target of its refresh.
std::string forwardedAddress(const std::string& page) {
  const std::string mark = "url=";
  const size_t start = page.find(mark);
  if (start == std::string::npos) return {};
  const size_t end = page.find('"', start);
  return page.substr(start + mark.size(), end == std::string::npos ? std::string::npos : end - start - mark.size());
}

}  // namespace

std::string RunningApp::launchPagePath() const {
  if (!windowTarget_.starts_with("file://")) return {};
  return percentDecode(windowTarget_.substr(std::string("file://").size()), false);
}

// The window's address arrives through the stand-in browser, or through the
// stand-in opener when no browser could be started.
bool RunningApp::awaitWindowTarget() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string target;
    if (fileExists(browserLogPath())) {
      std::istringstream lines(readFile(browserLogPath()));
      std::getline(lines, target);
      // The browser's first line starts with --app=, which is cut off; the opener's line is used
      // as is.
      target = target.substr(std::string("--app=").size());
    } else if (fileExists(openerLogPath())) {
      std::istringstream lines(readFile(openerLogPath()));
      std::getline(lines, target);
    }
    if (!target.empty()) {
      windowTarget_ = target;
      launchUrl_ = target.starts_with("file://") ? forwardedAddress(readFile(launchPagePath())) : target;
      port_ = std::stoi(launchUrl_.substr(launchUrl_.find(':', 7) + 1));
      return true;
    }
    // A zero-length wait lets an early exit end the loop before the 20 s deadline.
    if (waitExit(std::chrono::milliseconds(0))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string RunningApp::visitLaunch() {
  // Only the path after the host is requested, with no cookie yet, as a first visit would.
  auto res = client().Get(launchUrl_.substr(launchUrl_.find('/', 7)));
  if (!res) return {};
  const std::string setCookie = res->get_header_value("Set-Cookie");
  const std::string prefix = "mv_talverine=";
  // The token runs from the prefix to the first ';', or to the end when there is none.
  if (setCookie.starts_with(prefix)) token_ = setCookie.substr(prefix.size(), setCookie.find(';') - prefix.size());
  return setCookie;
}

std::optional<int> RunningApp::startSecond(std::chrono::milliseconds limit) {
  const pid_t pid = spawn();
  if (pid <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      // A normal exit gives its code; death by a signal gives 128 plus the signal number.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // On time-out the second process is killed and reaped, so no zombie is left.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

httplib::Client RunningApp::client() const {
  httplib::Client c("127.0.0.1", port_);
  // Allows up to 120 s for each answer.
  c.set_read_timeout(120, 0);
  return c;
}

httplib::Result RunningApp::get(const std::string& path) const {
  return client().Get(path, httplib::Headers{{"Cookie", cookie()}});
}

httplib::Result RunningApp::post(const std::string& path, const std::string& body,
                                 const std::string& contentType) const {
  return client().Post(path, httplib::Headers{{"Cookie", cookie()}, {"X-Morvelan-Local", "1"}}, body, contentType);
}

std::optional<int> RunningApp::waitExit(std::chrono::milliseconds limit) {
  // A reaped pid cannot be waited on again, so the first status found is cached and returned.
  if (exited_) return exitCode_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exitCode_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void RunningApp::kill() {
  if (pid_ <= 0 || exited_) return;
  ::kill(pid_, SIGKILL);
  // Reaps the killed process, waiting up to 5 s.
  waitExit(std::chrono::seconds(5));
}

namespace {

long statusKiB(pid_t pid, const std::string& field) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    // From "VmRSS:   12345 kB", atol skips the spaces and stops at " kB", giving 12345; an
    // unreadable file or a missing field gives 0.
    if (line.starts_with(field + ":")) return std::atol(line.c_str() + field.size() + 1);
  }
  return 0;
}

}  // namespace

long RunningApp::residentKiB() const {
  return statusKiB(pid_, "VmRSS");
}
long RunningApp::peakResidentKiB() const {
  return statusKiB(pid_, "VmHWM");
}

std::string RunningApp::logText() const {
  return readFile(dataDir() + "/talverine.log");
}

RunningApp* SharedAppSuite::app_ = nullptr;

void SharedAppSuite::SetUpTestSuite() {
  // Starts one program for the whole suite; if it fails to start, the failed assertion is reported
  // at suite setup.
  app_ = new RunningApp();
  ASSERT_TRUE(app_->start());
}

void SharedAppSuite::TearDownTestSuite() {
  // The destructor kills the program if it is still running.
  delete app_;
  app_ = nullptr;
}

}  // namespace talverine::testing
