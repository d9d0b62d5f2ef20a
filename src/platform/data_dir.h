#pragma once

#include <string>

#include "platform/expected.h"

namespace talverine::platform {

/// The absolute path of the per-user data folder:
/// LOCALAPPDATA/Morvelan/Talverine, or where the platform keeps per-user
/// application data; fails when none can be found.
Expected<std::string> appDataDir();

}  // namespace talverine::platform
