#pragma once

#include <string>

namespace talverine::platform {

struct DataDir {
  std::string path;   // absolute path of the per-user data folder
  std::string error;  // "LOCALAPPDATA indisponible" when none can be found
};

/// The per-user data folder: LOCALAPPDATA/Morvelan/Talverine, or where the
/// platform keeps per-user application data.
DataDir appDataDir();

}  // namespace talverine::platform
