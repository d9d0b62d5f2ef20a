#include "platform/installer.h"

namespace talverine::platform {

// A self-contained executable image, the native form of a one-file installer.
const InstallerFacts& installerFacts() {
  static constexpr InstallerFacts kFacts{"/downloads/Morvelan-Talverine-Setup.AppImage", "Morvelan-Talverine-Setup-",
                                         ".AppImage",
                                         std::string_view("\x7f"
                                                          "ELF",
                                                          4)};
  return kFacts;
}

}  // namespace talverine::platform
