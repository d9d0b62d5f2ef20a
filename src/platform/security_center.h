#pragma once

#include <cstdint>

#include "platform/expected.h"

namespace talverine::platform {

inline constexpr uint32_t kProviderFirewall = 1;
inline constexpr uint32_t kProviderAntivirus = 4;

struct ProviderHealth {
  int64_t health = -1;  // the security centre's value: 0 good, 1 not monitored, 2 poor, 3 paused
};

/// The provider's health, or why its state could not be read.
[[nodiscard]] Expected<ProviderHealth> securityProviderHealth(uint32_t provider);

/// Whether a resident virus scanner (the ClamAV daemon on Linux) runs, so that
/// a scan can be asked of it instead of loading the signatures a second time.
bool residentScannerRunning();

}  // namespace talverine::platform
