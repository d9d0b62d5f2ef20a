#include "core/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

namespace talverine {
namespace {

using std::chrono::milliseconds;

void setOrUnset(const char* name, const char* value) {
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

// A build made for the tests lets its stand-ins move the support site's port
// and shorten the update download; anything but a plain number in range is
// ignored, and the host always stays the build's.
TEST(SettingsForThisRun, TestVariablesMoveOnlyThePortAndTheDownloadTimeOut) {
  const Settings built = Settings::fromBuild();
  if (built.supportHost != "localhost") GTEST_SKIP() << "the support site of this build is not on loopback";
  struct Case {
    const char* port;       // nullptr: unset
    const char* timeoutMs;  // nullptr: unset
    int expectedPort;
    milliseconds expectedTimeout;
  };
  const Case cases[] = {
      {nullptr, nullptr, built.supportPort, kUpdateDownloadTimeout},
      {"31337", "2500", 31337, milliseconds(2500)},
      {"65535", "3600000", 65535, milliseconds(3'600'000)},
      {"0", "0", built.supportPort, kUpdateDownloadTimeout},
      {"65536", "3600001", built.supportPort, kUpdateDownloadTimeout},
      {"-443", "-1", built.supportPort, kUpdateDownloadTimeout},
      {"443x", " 100", built.supportPort, kUpdateDownloadTimeout},
      {"", "", built.supportPort, kUpdateDownloadTimeout},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.port ? c.port : "unset") + " / " + (c.timeoutMs ? c.timeoutMs : "unset");
    setOrUnset("TALVERINE_TEST_SUPPORT_PORT", c.port);
    setOrUnset("TALVERINE_TEST_DOWNLOAD_TIMEOUT_MS", c.timeoutMs);
    const Settings s = Settings::forThisRun();
    EXPECT_EQ(s.supportHost, built.supportHost) << label;
    EXPECT_EQ(s.reachabilityTarget, built.reachabilityTarget) << label;
    EXPECT_EQ(s.extraCaFile, "") << label;
    EXPECT_EQ(s.supportPort, c.expectedPort) << label;
    EXPECT_EQ(s.updateDownloadTimeout, c.expectedTimeout) << label;
  }
  setOrUnset("TALVERINE_TEST_SUPPORT_PORT", nullptr);
  setOrUnset("TALVERINE_TEST_DOWNLOAD_TIMEOUT_MS", nullptr);
}

}  // namespace
}  // namespace talverine
