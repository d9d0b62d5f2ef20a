#include "platform/data_dir.h"
#include "platform/env.h"
#include "platform/files.h"

namespace talverine::platform {

// LOCALAPPDATA wins when set, as on Windows; otherwise the XDG data home
// ($XDG_DATA_HOME, else $HOME/.local/share).
Expected<std::string> appDataDir() {
  std::string base = envOrEmpty("LOCALAPPDATA");
  if (base.empty()) base = envOrEmpty("XDG_DATA_HOME");
  if (base.empty()) {
    const std::string home = envOrEmpty("HOME");
    if (!home.empty()) base = joinPath(home, ".local/share");
  }
  if (base.empty()) return Error{"LOCALAPPDATA indisponible"};
  return joinPath(joinPath(base, "Morvelan"), "Talverine");
}

}  // namespace talverine::platform
