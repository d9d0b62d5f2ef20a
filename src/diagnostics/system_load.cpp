#include "diagnostics/system_load.h"

namespace talverine {
namespace {

// The counters only ever grow; signed differences keep inconsistent readings
// from wrapping round into huge values.
double processorPercent(const platform::SystemTimes& previous, const platform::SystemTimes& current) {
  const auto delta = [](uint64_t now, uint64_t before) {
    return static_cast<double>(static_cast<int64_t>(now - before));
  };
  const double total = delta(current.kernel, previous.kernel) + delta(current.user, previous.user);
  if (total <= 0) return 0;
  const double busy = total - delta(current.idle, previous.idle);
  const double percent = busy * 100 / total;
  if (percent < 0) return 0;
  if (percent > 100) return 100;
  return percent;
}

LoadSamples failed(std::string error) {
  LoadSamples out;
  out.error = std::move(error);
  return out;
}

}  // namespace

LoadSamples systemLoadSamples(Probes& probes, int count, std::chrono::milliseconds interval) {
  if (count < 2) count = 2;
  platform::SystemTimes previous = probes.systemTimes();
  if (!previous.error.empty()) return failed(previous.error);
  LoadSamples out;
  for (int i = 0; i < count; ++i) {
    probes.pause(interval);
    const platform::SystemTimes current = probes.systemTimes();
    if (!current.error.empty()) return failed(current.error);
    out.processor.push_back(processorPercent(previous, current));
    const platform::MemoryStatus memory = probes.memoryStatus();
    if (memory.error.empty()) {
      out.memory.push_back(memory.loadPercent);
      out.totalBytes = memory.totalBytes;
      out.availableBytes = memory.availableBytes;
    } else {
      out.memory.push_back(0);
    }
    previous = current;
  }
  return out;
}

}  // namespace talverine
