#pragma once
// The values a build or a test chooses: where the support site is, which
// address is dialled to tell whether the Internet answers, and how long an
// update download may take.

#include <chrono>
#include <string>
#include <string_view>

namespace talverine {

inline constexpr std::string_view kProductName = "Morvelan Talverine";
// The one place the version is written; CMakeLists.txt reads it from here.
#define TALVERINE_VERSION "0.6.0"
inline constexpr std::string_view kVersion = TALVERINE_VERSION;
inline constexpr std::string_view kUserAgent = "MorvelanTalverine/" TALVERINE_VERSION;

inline constexpr std::chrono::milliseconds kUpdateDownloadTimeout = std::chrono::seconds(90);

struct Settings {
  std::string supportHost;         // reached over https on supportPort
  std::string reachabilityTarget;  // an IP address dialled on TCP 443
  int supportPort = 443;           // 443 but in the development build and tests
  std::string extraCaFile;         // tests only: one more trusted authority
  std::chrono::milliseconds updateDownloadTimeout = kUpdateDownloadTimeout;  // tests shorten it

  /// The values this program was built with.
  static Settings fromBuild();
  /// The values this program runs with: those it was built with, except in a
  /// build made for the tests with its support site on loopback, where
  /// TALVERINE_TEST_SUPPORT_PORT and TALVERINE_TEST_DOWNLOAD_TIMEOUT_MS may
  /// move the port and shorten the download (the host stays the build's).
  static Settings forThisRun();
};

}  // namespace talverine
