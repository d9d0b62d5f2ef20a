#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/shell.h"

namespace talverine {
namespace {
namespace fs = std::filesystem;

// A stand-in xdg-open, alone on PATH, whose body the test chooses.
class ShellOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "talverine-opener-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  void opener(const std::string& body) {
    const std::string path = dir_ + "/xdg-open";
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms(0755));
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ + "/" + name);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::string dir_;
  std::string oldPath_;
};

TEST_F(ShellOpen, SucceedsOnlyWhenTheOpenerReportsSuccess) {
  opener("printf '%s\\n' \"$@\" > \"${0%/*}/args\"; exit 0");
  EXPECT_TRUE(platform::shellOpen("/home/marie/Documents/a b.pdf"));
  EXPECT_EQ(read("args"), "/home/marie/Documents/a b.pdf\n");

  opener("exit 4");
  EXPECT_FALSE(platform::shellOpen("https://localhost/verifier"));

  fs::remove(dir_ + "/xdg-open");
  EXPECT_FALSE(platform::shellOpen("https://localhost/verifier"));
}

TEST_F(ShellOpen, AnOpenerStillShowingTheTargetIsLeftRunning) {
  // Some desktops' openers run the chosen program in the foreground.
  opener("echo $$ > \"${0%/*}/pid\"; exec /bin/sleep 60");
  EXPECT_TRUE(platform::shellOpen("/home/marie/Images/photo.jpg"));
  const pid_t pid = std::stoi(read("pid"));
  EXPECT_EQ(::kill(pid, 0), 0);
  ::kill(pid, SIGKILL);
}

}  // namespace
}  // namespace talverine
