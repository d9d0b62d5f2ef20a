#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/probes.h"
#include "platform/expected.h"

namespace talverine {

struct LoadSamples {
  std::vector<double> processor;  // percent, oldest first
  std::vector<double> memory;     // percent, oldest first; 0 where a reading failed
  uint64_t totalBytes = 0;        // of the last memory reading that succeeded
  uint64_t availableBytes = 0;
};

/// Watches the processor and the memory `count` times (at least 2), `interval`
/// apart; takes about count × interval. An error when a processor reading
/// failed: no samples at all.
[[nodiscard]] Expected<LoadSamples> systemLoadSamples(Probes& probes, int count, std::chrono::milliseconds interval);

}  // namespace talverine
