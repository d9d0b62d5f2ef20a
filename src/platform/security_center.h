#pragma once

#include <cstdint>
#include <string>

namespace talverine::platform {

inline constexpr uint32_t kProviderFirewall = 1;
inline constexpr uint32_t kProviderAntivirus = 4;

struct ProviderHealth {
  int64_t health = -1;  // the security centre's value: 0 good, 1 not monitored, 2 poor, 3 paused
  std::string error;    // the state could not be read
};

ProviderHealth securityProviderHealth(uint32_t provider);

}  // namespace talverine::platform
