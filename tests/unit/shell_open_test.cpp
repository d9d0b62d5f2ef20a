/*
 * Tests platform::shellOpen by putting a temporary folder alone on PATH, holding a shell script
 * named xdg-open whose body each test writes through opener(). SetUp saves PATH before replacing
 * it, and TearDown puts the saved value back. The tests expect true only when the opener exits 0,
 * and false when it exits non-zero or is missing. They also expect an opener that keeps running to
 * be left alive while shellOpen reports true.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/shell.h"
#include "temp_dir.h"

namespace talverine {
namespace {
namespace fs = std::filesystem;

// A stand-in xdg-open, alone on PATH, whose body the test chooses.
class ShellOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    // getenv returns null when PATH is unset; an empty string is saved then, so TearDown sets PATH
    // to empty rather than unsetting it.
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir_.path().c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }
  void opener(const std::string& body) {
    const std::string path = dir_ / "xdg-open";
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // Mode 0755 makes the script executable so it can be found and run through PATH.
    fs::permissions(path, fs::perms(0755));
  }
  std::string read(const std::string& name) { return dir_.read(name); }

  testing::TempDir dir_;
  std::string oldPath_;
};

TEST_F(ShellOpen, SucceedsOnlyWhenTheOpenerReportsSuccess) {
  opener("printf '%s\\n' \"$@\" > \"${0%/*}/args\"; exit 0");
  EXPECT_TRUE(platform::shellOpen("/home/marie/Documents/a b.pdf"));
  EXPECT_EQ(read("args"), "/home/marie/Documents/a b.pdf\n");

  opener("exit 4");
  EXPECT_FALSE(platform::shellOpen("https://localhost/verifier"));

  fs::remove(dir_ / "xdg-open");
  EXPECT_FALSE(platform::shellOpen("https://localhost/verifier"));
}

TEST_F(ShellOpen, AnOpenerStillShowingTheTargetIsLeftRunning) {
  // Some desktops' openers run the chosen program in the foreground.
  opener("echo $$ > \"${0%/*}/pid\"; exec /bin/sleep 60");
  EXPECT_TRUE(platform::shellOpen("/home/marie/Images/photo.jpg"));
  // The pid file holds the shell's pid, which exec passes on to sleep, so kill(pid, 0) returning 0
  // shows the process is still alive; SIGKILL then ends it so it does not outlive the test.
  const pid_t pid = std::stoi(read("pid"));
  EXPECT_EQ(::kill(pid, 0), 0);
  ::kill(pid, SIGKILL);
}

}  // namespace
}  // namespace talverine
