#pragma once
// The values a build or a test chooses: where the support site is and which
// address is dialled to tell whether the Internet answers.

#include <string>
#include <string_view>

namespace talverine {

inline constexpr std::string_view kProductName = "Morvelan Talverine";
// The one place the version is written; CMakeLists.txt reads it from here.
#define TALVERINE_VERSION "0.6.0"
inline constexpr std::string_view kVersion = TALVERINE_VERSION;
inline constexpr std::string_view kUserAgent = "MorvelanTalverine/" TALVERINE_VERSION;

struct Settings {
  std::string supportHost;         // reached over https on supportPort
  std::string reachabilityTarget;  // an IP address dialled on TCP 443
  int supportPort = 443;           // 443 but in the development build and tests
  std::string extraCaFile;         // tests only: one more trusted authority

  /// The values this program was built with.
  static Settings fromBuild();
};

}  // namespace talverine
