// What one request pays to read the machine: every process once for the
// process list, and the kernel's text files for memory and processor times.

#include <benchmark/benchmark.h>

#include "core/probes.h"
#include "diagnostics/top_processes.h"
#include "platform/linux/proc_parsers.h"

namespace {

using namespace talverine;

void BM_TopProcesses(benchmark::State& state) {
  auto probes = systemProbes();
  for (auto _ : state) benchmark::DoNotOptimize(topProcesses(*probes, 8));
}
BENCHMARK(BM_TopProcesses)->Unit(benchmark::kMillisecond);

void BM_MemoryAndProcessorReadings(benchmark::State& state) {
  auto probes = systemProbes();
  for (auto _ : state) {
    benchmark::DoNotOptimize(probes->memoryStatus());
    benchmark::DoNotOptimize(probes->systemTimes());
  }
}
BENCHMARK(BM_MemoryAndProcessorReadings)->Unit(benchmark::kMicrosecond);

void BM_ParsePidStat(benchmark::State& state) {
  const std::string line =
      "2301 (Web Content) S 1 2301 2301 0 -1 4194560 120394 0 12 0 5123 1021 0 0 20 0 31 0 83650 3133440000 "
      "98765 18446744073709551615 94049583017984 94049583037865 140730642704704 0 0 0 0 0 0 0 0 0 17 1 0 0 0 0 0\n";
  for (auto _ : state) benchmark::DoNotOptimize(platform::parsePidStat(line, 4096));
}
BENCHMARK(BM_ParsePidStat);

}  // namespace
