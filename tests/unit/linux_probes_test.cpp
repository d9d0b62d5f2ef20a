// The Linux readings: parsers on captured kernel text, then the real probes on
// this machine. Connections go to loopback only.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "diagnostics/network_probes.h"
#include "diagnostics/system_load.h"
#include "diagnostics/top_processes.h"
#include "fake_probes.h"
#include "platform/linux/call_within.h"
#include "platform/linux/proc_parsers.h"

namespace talverine::platform {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kMeminfo =
    "MemTotal:       16315756 kB\n"
    "MemFree:         1210772 kB\n"
    "MemAvailable:    6526348 kB\n"
    "Buffers:          402316 kB\n"
    "Cached:          5121632 kB\n"
    "SwapTotal:       2097148 kB\n";

TEST(ProcParsers, MeminfoLoadIsTheShareNotAvailable) {
  const MemoryStatus m = parseMeminfo(kMeminfo);
  EXPECT_EQ(m.error, "");
  EXPECT_EQ(m.totalBytes, 16315756ull * 1024);
  EXPECT_EQ(m.availableBytes, 6526348ull * 1024);
  EXPECT_EQ(m.loadPercent, 59u);  // 59.9997 % rounded down
}

TEST(ProcParsers, MeminfoWithoutItsFiguresIsAnError) {
  const std::string_view cases[] = {
      "",
      "MemTotal:       16315756 kB\nMemFree: 1 kB\n",
      "MemTotal:              0 kB\nMemAvailable: 0 kB\n",
      "MemTotal:       many kB\nMemAvailable: 10 kB\n",
  };
  for (const auto text : cases) EXPECT_NE(parseMeminfo(text).error, "") << text;
  const MemoryStatus overfull = parseMeminfo("MemTotal: 100 kB\nMemAvailable: 150 kB\n");
  EXPECT_EQ(overfull.error, "");
  EXPECT_EQ(overfull.loadPercent, 0u);
}

TEST(ProcParsers, CpuTimesCountIdleInsideKernelTime) {
  constexpr std::string_view stat =
      "cpu  32497 12 12798 121027 456 7 164 3 5 0\n"
      "cpu0 15288 0 5906 62189 28 0 50 0 0 0\n"
      "intr 1234 0 0\n";
  const SystemTimes t = parseCpuTimes(stat);
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.idle, 121027u + 456u);
  EXPECT_EQ(t.kernel, 12798u + 7u + 164u + 3u + 121027u + 456u);
  EXPECT_EQ(t.user, 32497u + 12u);
  // Old kernels list only the first four counters.
  const SystemTimes old = parseCpuTimes("cpu 10 20 30 40\n");
  EXPECT_EQ(old.error, "");
  EXPECT_EQ(old.kernel, 70u);
  EXPECT_EQ(old.user, 30u);
  for (const std::string_view bad : {"", "cpu0 1 2 3 4\n", "cpu 1 2 3\n", "cpu 1 2 x 4\n"}) {
    EXPECT_NE(parseCpuTimes(bad).error, "") << bad;
  }
}

TEST(ProcParsers, PidStatGivesTheNameAndResidentBytes) {
  struct Case {
    std::string text;
    std::optional<ProcessMemory> expected;
  };
  const std::string tail =
      " R 11829 11829 6896 0 -1 4194304 100 0 0 0 0 0 0 0 20 0 1 0 83650 3133440 407 18446744073709551615 "
      "94049583017984 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0\n";
  const Case cases[] = {
      {"11835 (cat)" + tail, ProcessMemory{"cat", 407 * 4096}},
      {"2301 (Web Content)" + tail, ProcessMemory{"Web Content", 407 * 4096}},
      {"77 (a) b (c))" + tail, ProcessMemory{"a) b (c)", 407 * 4096}},
      {"12 (kworker/0:1-events) I 2 0 0 0 -1 69238880 0 0 0 0 0 0 0 0 20 0 1 0 9 0 0 18446744073709551615\n",
       ProcessMemory{"kworker/0:1-events", 0}},
      {"", std::nullopt},
      {"11835 cat R 1 2 3\n", std::nullopt},
      {"11835 (cat) R 11829 11829\n", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = parsePidStat(c.text, 4096);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->executable, c.expected->executable);
      EXPECT_EQ(got->workingSetBytes, c.expected->workingSetBytes);
    }
  }
}

TEST(ProcParsers, InterfaceEntriesMergeByNameInFirstSeenOrder) {
  // As listed by the system: a link-layer entry per interface, then one per address.
  const std::vector<InterfaceEntry> loopbackOnly = {
      {"lo", true, true, false}, {"eth0", false, false, false}, {"lo", true, true, true}, {"lo", true, true, true}};
  const auto merged = mergeInterfaceEntries(loopbackOnly);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].name, "lo");
  EXPECT_TRUE(merged[0].loopback);
  EXPECT_EQ(merged[0].addressCount, 2);
  EXPECT_EQ(merged[1].name, "eth0");
  EXPECT_FALSE(merged[1].up);
  EXPECT_EQ(merged[1].addressCount, 0);

  talverine::testing::FakeProbes probes;
  probes.interfaces = {merged, ""};
  const ActiveInterfaces disconnected = activeInterfaces(probes);
  EXPECT_TRUE(disconnected.names.empty());
  EXPECT_EQ(disconnected.error, "");

  const std::vector<InterfaceEntry> connected = {{"lo", true, true, false},     {"eth0", true, false, false},
                                                 {"wlan0", true, false, false}, {"lo", true, true, true},
                                                 {"wlan0", true, false, true},  {"wlan0", true, false, true}};
  probes.interfaces = {mergeInterfaceEntries(connected), ""};
  EXPECT_EQ(activeInterfaces(probes).names, std::vector<std::string>{"wlan0"});
}

TEST(CallWithin, StopsWaitingAtTheDeadline) {
  const auto start = Clock::now();
  const auto slow = callWithin<int>(start + milliseconds(100), [] {
    std::this_thread::sleep_for(milliseconds(1500));
    return 1;
  });
  EXPECT_FALSE(slow.has_value());
  EXPECT_LT(Clock::now() - start, milliseconds(1000));

  EXPECT_EQ(callWithin<int>(Clock::now() + milliseconds(5000), [] { return 42; }), 42);
}

// The real machine.

class RealProbes : public ::testing::Test {
 protected:
  std::shared_ptr<Probes> probes = systemProbes();
};

TEST_F(RealProbes, MemoryDiskAndProcessorFiguresArePlausible) {
  const MemoryStatus m = probes->memoryStatus();
  ASSERT_EQ(m.error, "");
  EXPECT_GT(m.totalBytes, 64ull << 20);
  EXPECT_LE(m.availableBytes, m.totalBytes);
  EXPECT_LE(m.loadPercent, 100u);

  const DiskSpace d = probes->diskSpace();
  ASSERT_EQ(d.error, "");
  EXPECT_GT(d.totalBytes, 0u);
  EXPECT_LE(d.freeBytes, d.totalBytes);

  const SystemTimes a = probes->systemTimes();
  ASSERT_EQ(a.error, "");
  EXPECT_GE(a.kernel, a.idle);
  const LoadSamples s = systemLoadSamples(*probes, 2, milliseconds(50));
  ASSERT_EQ(s.error, "");
  for (const double p : s.processor) {
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 100);
  }
  EXPECT_GT(s.totalBytes, 0u);
}

TEST_F(RealProbes, ProcessListHoldsThisTestWithItsMemory) {
  const auto list = probes->processList();
  std::string self;  // as the kernel names this program: 15 bytes at most
  std::getline(std::ifstream("/proc/self/comm"), self);
  bool found = false;
  for (const auto& p : list) {
    if (p.executable == self) {
      found = true;
      EXPECT_GT(p.workingSetBytes, 1u << 20);
    }
  }
  EXPECT_TRUE(found);
  const auto top = topProcesses(*probes, 8);
  EXPECT_FALSE(top.empty());
  EXPECT_LE(top.size(), 8u);
}

// A loopback port that nobody listens on: bound, never listened, then closed.
int closedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST_F(RealProbes, ClosedLoopbackPortIsRefusedWithItsTime) {
  const int port = closedLoopbackPort();
  for (const std::string host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    const Latency l = tcpLatency(*probes, host, port, milliseconds(1500));
    EXPECT_NE(l.error, "");
    EXPECT_GT(l.milliseconds, 0);
    EXPECT_LT(l.milliseconds, 1500);
  }
}

TEST_F(RealProbes, ListeningLoopbackPortIsAccepted) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const Latency l = tcpLatency(*probes, "127.0.0.1", ntohs(addr.sin_port), milliseconds(1500));
  ::close(fd);
  EXPECT_EQ(l.error, "");
  EXPECT_LT(l.milliseconds, 1500);
}

TEST_F(RealProbes, LocalNamesResolveWithoutTheNetwork) {
  const Lookup local = probes->resolveHost("localhost", milliseconds(2000));
  EXPECT_TRUE(local.found);
  EXPECT_EQ(local.error, "");
  const Lookup numeric = probes->resolveHost("127.0.0.1", milliseconds(2000));
  EXPECT_TRUE(numeric.found);
}

TEST_F(RealProbes, InterfaceListIncludesLoopback) {
  const InterfaceList list = probes->networkInterfaces();
  ASSERT_EQ(list.error, "");
  bool loopback = false;
  for (const auto& i : list.interfaces) loopback = loopback || (i.loopback && i.up && i.addressCount > 0);
  EXPECT_TRUE(loopback);
  for (const auto& name : activeInterfaces(*probes).names) EXPECT_NE(name, "lo");
}

}  // namespace
}  // namespace talverine::platform
