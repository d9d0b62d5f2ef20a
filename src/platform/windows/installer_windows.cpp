/*
 * Fixed Windows installer facts: a download path, a file name prefix and suffix, and a leading
 * marker.
 */
#include "platform/installer.h"

namespace talverine::platform {

const InstallerFacts& installerFacts() {
  static constexpr InstallerFacts kFacts{"/downloads/Morvelan-Talverine-Setup.exe", "Morvelan-Talverine-Setup-", ".exe",
                                         "MZ"};
  return kFacts;
}

}  // namespace talverine::platform
