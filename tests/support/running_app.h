#pragma once
// Starts the real program in a temporary home with stand-in programs, finds
// its launch address through the stand-in browser, and talks to it over
// loopback HTTP like the window does. The HTTP library's types are only
// named here: a test that talks to the program includes <httplib.h> itself.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "temp_dir.h"

namespace httplib {
class Client;
class Result;
}  // namespace httplib

namespace talverine::testing {

/// Writes a file, creating its folders; `executable` sets mode 0755.
void writeFile(const std::string& path, const std::string& content, bool executable = false);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

struct AppOptions {
  bool installBrowser = true;                             // the stand-in browser as ProgramFiles(x86)'s Edge
  bool installOpener = true;                              // the stand-in xdg-open on PATH
  std::map<std::string, std::optional<std::string>> env;  // set (or unset) on top
  bool openWindow = true;                       // visit the launch address, as the window does, for the session cookie
  std::map<std::string, std::string> standIns;  // home-relative path: fixture installed there, executable
};

class RunningApp {
 public:
  explicit RunningApp(AppOptions options = {});
  ~RunningApp();

  /// Starts the program (again, once it ended, in the same home); false when
  /// it ended before a window (or the default browser, through the stand-in
  /// opener) was given its address. Then visits the launch address, as the
  /// window does, unless the options say otherwise.
  bool start();
  /// Starts the program once more beside the running one, in the same home,
  /// and waits for that second process to end; its exit status.
  std::optional<int> startSecond(std::chrono::milliseconds limit);
  /// What the browser (or the opener) was given: the launch address, or a
  /// file:// page that forwards to it.
  const std::string& windowTarget() const { return windowTarget_; }
  /// The forwarding page's path, empty when the browser was given the address.
  std::string launchPagePath() const;
  /// The launch address, e.g. http://127.0.0.1:p/launch?token=<one-use code>.
  const std::string& launchUrl() const { return launchUrl_; }
  /// Visits the launch address like the window; the Set-Cookie it answered.
  std::string visitLaunch();
  /// The session token, from the cookie the launch step set.
  const std::string& token() const { return token_; }
  int port() const { return port_; }
  /// A client on the program's port (no cookie set).
  httplib::Client client() const;
  /// The session cookie header value the launch step sets.
  std::string cookie() const { return "mv_talverine=" + token_; }

  /// GET with the session cookie.
  httplib::Result get(const std::string& path) const;
  /// POST with the session cookie and X-Morvelan-Local: 1.
  httplib::Result post(const std::string& path, const std::string& body,
                       const std::string& contentType = "application/json") const;

  /// Waits for the process to end; its exit status, or nothing on time-out.
  std::optional<int> waitExit(std::chrono::milliseconds limit);
  void kill();
  pid_t pid() const { return pid_; }
  /// Whether the process is still running (it has not ended or crashed).
  bool running() { return pid_ > 0 && !waitExit(std::chrono::milliseconds(0)); }
  /// Resident memory of the process in KiB now, and the most it ever held;
  /// 0 when unreadable.
  long residentKiB() const;
  long peakResidentKiB() const;

  const TempDir& home() const { return home_; }
  std::string dataDir() const { return home_ / "appdata/Morvelan/Talverine"; }
  std::string logText() const;
  std::string browserLogPath() const { return home_ / "browser.log"; }
  std::string openerLogPath() const { return home_ / "opener.log"; }
  /// Standard output and error of the program.
  std::string outputPath() const { return home_ / "output.log"; }

 private:
  AppOptions options_;
  TempDir home_;
  pid_t spawn() const;
  /// Waits for what the browser or the opener was given; false if the
  /// program ended first or nothing came.
  bool awaitWindowTarget();

  pid_t pid_ = -1;
  bool exited_ = false;
  int exitCode_ = 0;
  std::string windowTarget_;
  std::string launchUrl_;
  std::string token_;
  int port_ = 0;
};

/// Base of a test suite whose tests share one program, started before the
/// first of them and ended after the last.
class SharedAppSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  static RunningApp* app_;
};

}  // namespace talverine::testing
