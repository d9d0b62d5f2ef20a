/*
 * Places the data folder in two fixed subfolders under LOCALAPPDATA, and fails when that variable
 * is unset or empty.
 */
#include "platform/data_dir.h"
#include "platform/env.h"
#include "platform/files.h"

namespace talverine::platform {

Expected<std::string> appDataDir() {
  const std::string base = envOrEmpty("LOCALAPPDATA");
  if (base.empty()) return Error{"LOCALAPPDATA indisponible"};
  return joinPath(joinPath(base, "Morvelan"), "Talverine");
}

}  // namespace talverine::platform
