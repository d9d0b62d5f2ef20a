/*
 * Samples processor and memory load. One processor-times reading serves as the baseline; each
 * sample then waits one interval, reads the times again and turns the difference from the previous
 * reading into a busy percentage, alongside one memory reading.
 */
#include "diagnostics/system_load.h"

namespace talverine {
namespace {

// The counters only ever grow; signed differences keep inconsistent readings
// from wrapping round into huge values.
double processorPercent(const platform::SystemTimes& previous, const platform::SystemTimes& current) {
  const auto delta = [](uint64_t now, uint64_t before) {
    return static_cast<double>(static_cast<int64_t>(now - before));
  };
  // The kernel and user deltas together serve as the total and the idle delta is subtracted from
  // it. Example: 600 kernel, 400 user and 250 idle give 750/1000 = 75 %. A zero or negative total,
  // as between identical readings, gives 0.
  const double total = delta(current.kernel, previous.kernel) + delta(current.user, previous.user);
  if (total <= 0) return 0;
  const double busy = total - delta(current.idle, previous.idle);
  const double percent = busy * 100 / total;
  if (percent < 0) return 0;
  if (percent > 100) return 100;
  return percent;
}

}  // namespace

Expected<LoadSamples> systemLoadSamples(Probes& probes, int count, std::chrono::milliseconds interval) {
  if (count < 2) count = 2;
  Expected<platform::SystemTimes> first = probes.systemTimes();
  if (!first) return Error{first.error()};
  platform::SystemTimes previous = *first;
  LoadSamples out;
  for (int i = 0; i < count; ++i) {
    probes.pause(interval);
    const Expected<platform::SystemTimes> current = probes.systemTimes();
    if (!current) return Error{current.error()};
    out.processor.push_back(processorPercent(previous, *current));
    const Expected<platform::MemoryStatus> memory = probes.memoryStatus();
    if (memory) {
      out.memory.push_back(memory->loadPercent);
      out.totalBytes = memory->totalBytes;
      out.availableBytes = memory->availableBytes;
    } else {
      out.memory.push_back(0);
    }
    previous = *current;
  }
  return out;
}

}  // namespace talverine
