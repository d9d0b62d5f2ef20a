/*
 * Tests systemLoadSamples using FakeProbes, which feed scripted processor time counters and memory
 * readings. The function takes count samples, never fewer than two, and pauses the given interval
 * once per sample. It reads the time counters once more than it samples and turns each pair of
 * consecutive readings into a processor percentage. It also records one memory load per sample. A
 * failed time reading fails the whole call. A failed memory reading only gives 0 for that sample
 * and leaves the sizes from the last good reading.
 */
#include "diagnostics/system_load.h"

#include <gtest/gtest.h>

#include "fake_probes.h"

namespace talverine {
namespace {

using std::chrono::milliseconds;
using testing::FakeProbes;

TEST(SystemLoad, CountBelowTwoTakesTwoSamples) {
  // Each pair is the count asked for and the number of samples expected: -3, 0, 1 and 2 all give
  // 2, and 8 gives 8.
  const std::pair<int, size_t> cases[] = {{-3, 2}, {0, 2}, {1, 2}, {2, 2}, {8, 8}};
  for (const auto& [count, expected] : cases) {
    SCOPED_TRACE(count);
    FakeProbes probes;
    probes.processorLoads(std::vector<double>(expected, 50));
    probes.memoryLoads({40});
    const Expected<LoadSamples> s = systemLoadSamples(probes, count, milliseconds(300));
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->processor.size(), expected);
    EXPECT_EQ(s->memory.size(), expected);
    EXPECT_EQ(probes.pauses, std::vector<milliseconds>(expected, milliseconds(300)));
    // One baseline read plus one per sample: for 8 samples the counters are read 9 times.
    EXPECT_EQ(probes.timesCalls, static_cast<int>(expected) + 1);
  }
}

TEST(SystemLoad, ProcessorShareComesFromCounterDifferences) {
  struct Case {
    std::string name;
    platform::SystemTimes previous, current;
    double percent;
  };
  // In the first case the three counters grow by 60, 100 and 100; taking the last two as the total
  // (200) and the first as idle gives (200-60)/200 = 70 percent. The other cases show the clamp to
  // 0..100: idle growing past the total, or counters going backwards, give 0, and a falling first
  // counter gives 100.
  const Case cases[] = {
      {"KernelIncludesIdle", {100, 300, 200}, {160, 400, 300}, 70},
      {"AllIdle", {100, 300, 200}, {200, 400, 200}, 0},
      {"IdenticalReadings", {100, 300, 200}, {100, 300, 200}, 0},
      {"IdleGrewMoreThanTotal", {100, 300, 200}, {400, 400, 200}, 0},
      {"CountersWentBackwards", {100, 300, 200}, {100, 200, 150}, 0},
      {"BusyAboveTotal", {500, 300, 200}, {100, 400, 300}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProbes probes;
    probes.times = {c.previous, c.current};
    const Expected<LoadSamples> s = systemLoadSamples(probes, 2, milliseconds(1));
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s->processor.size(), 2u);
    EXPECT_DOUBLE_EQ(s->processor[0], c.percent);
    EXPECT_DOUBLE_EQ(s->processor[1], 0);  // the last reading repeats: nothing moved
  }
}

TEST(SystemLoad, FailedProcessorReadingDiscardsEverything) {
  // Failing the baseline read (0), a middle read (1) or the last read (3) all discard every sample
  // and return the probe's error text unchanged.
  for (const size_t failing : {0u, 1u, 3u}) {
    SCOPED_TRACE(failing);
    FakeProbes probes;
    probes.processorLoads({10, 20, 30, 40});
    probes.times[failing] = Error{"compteurs illisibles"};
    probes.memoryLoads({40}, 1000, 600);
    const Expected<LoadSamples> s = systemLoadSamples(probes, 4, milliseconds(300));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error(), "compteurs illisibles");
  }
}

TEST(SystemLoad, FailedMemoryReadingGivesZeroAndKeepsLastGoodSizes) {
  struct Case {
    std::string name;
    std::vector<Expected<platform::MemoryStatus>> memory;
    std::vector<double> samples;
    uint64_t total, available;
  };
  const Error failed{"illisible"};
  // In the first case the last good reading (1000, 550) supplies the sizes even though the final
  // sample failed; with no good reading the sizes stay 0, and a single success on the last sample
  // fills only that sample.
  const Case cases[] = {
      {"FailsInTheMiddle",
       {platform::MemoryStatus{40, 1000, 600}, failed, platform::MemoryStatus{45, 1000, 550}, failed},
       {40, 0, 45, 0},
       1000,
       550},
      {"NeverSucceeds", {failed}, {0, 0, 0, 0}, 0, 0},
      {"SucceedsLast", {failed, failed, failed, platform::MemoryStatus{60, 2000, 800}}, {0, 0, 0, 60}, 2000, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProbes probes;
    probes.processorLoads({10, 20, 30, 40});
    probes.memory = c.memory;
    const Expected<LoadSamples> s = systemLoadSamples(probes, 4, milliseconds(300));
    ASSERT_TRUE(s.ok()) << s.error();
    // Memory failures leave the processor samples untouched.
    EXPECT_EQ(s->processor, (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(s->memory, c.samples);
    EXPECT_EQ(s->totalBytes, c.total);
    EXPECT_EQ(s->availableBytes, c.available);
  }
}

}  // namespace
}  // namespace talverine
