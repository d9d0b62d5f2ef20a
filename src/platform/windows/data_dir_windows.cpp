#include "platform/data_dir.h"
#include "platform/env.h"
#include "platform/files.h"

namespace talverine::platform {

DataDir appDataDir() {
  const std::string base = envOrEmpty("LOCALAPPDATA");
  if (base.empty()) return {{}, "LOCALAPPDATA indisponible"};
  return {joinPath(joinPath(base, "Morvelan"), "Talverine"), {}};
}

}  // namespace talverine::platform
