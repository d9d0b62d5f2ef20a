// The Linux readings: parsers on captured kernel text, then the real probes on
// this machine. Connections go to loopback only.

#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "diagnostics/network_probes.h"
#include "diagnostics/system_load.h"
#include "diagnostics/top_processes.h"
#include "fake_probes.h"
#include "platform/call_within.h"
#include "platform/linux/proc_parsers.h"

namespace talverine::platform {
namespace {

using std::chrono::milliseconds;
using namespace std::string_view_literals;
using Clock = std::chrono::steady_clock;

// Captured meminfo, with figures in kibibytes; MemFree, Buffers and Cached are present, but the
// load comes from MemAvailable.
constexpr std::string_view kMeminfo =
    "MemTotal:       16315756 kB\n"
    "MemFree:         1210772 kB\n"
    "MemAvailable:    6526348 kB\n"
    "Buffers:          402316 kB\n"
    "Cached:          5121632 kB\n"
    "SwapTotal:       2097148 kB\n";

// The used share is (MemTotal − MemAvailable) / MemTotal, here 9789408 of 16315756 kB, and byte
// figures are kB × 1024.
TEST(ProcParsers, MeminfoLoadIsTheShareNotAvailable) {
  const Expected<MemoryStatus> m = parseMeminfo(kMeminfo);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->totalBytes, 16315756ull * 1024);
  EXPECT_EQ(m->availableBytes, 6526348ull * 1024);
  EXPECT_EQ(m->loadPercent, 59u);  // 59.9997 % rounded down
}

// An empty text, a missing MemAvailable, a zero MemTotal and a non-numeric figure must each give
// an error.
TEST(ProcParsers, MeminfoWithoutItsFiguresIsAnError) {
  const std::string_view cases[] = {
      "",
      "MemTotal:       16315756 kB\nMemFree: 1 kB\n",
      "MemTotal:              0 kB\nMemAvailable: 0 kB\n",
      "MemTotal:       many kB\nMemAvailable: 10 kB\n",
  };
  for (const auto text : cases) EXPECT_NE(parseMeminfo(text).error(), "") << text;
  // Available above total is accepted, and the load clamps to 0 instead of going negative or
  // wrapping.
  const Expected<MemoryStatus> overfull = parseMeminfo("MemTotal: 100 kB\nMemAvailable: 150 kB\n");
  ASSERT_TRUE(overfull.ok()) << overfull.error();
  EXPECT_EQ(overfull->loadPercent, 0u);
}

// The cpu line's columns are user, nice, system, idle, iowait, irq, softirq and steal, then the
// guest counters. Kernel time includes idle and iowait, user time adds nice, and steal is left
// out.
TEST(ProcParsers, CpuTimesCountIdleInsideKernelTimeAndLeaveStealOut) {
  constexpr std::string_view stat =
      "cpu  32497 12 12798 121027 456 7 164 3 5 0\n"
      "cpu0 15288 0 5906 62189 28 0 50 0 0 0\n"
      "intr 1234 0 0\n";
  const Expected<SystemTimes> t = parseCpuTimes(stat);
  ASSERT_TRUE(t.ok()) << t.error();
  EXPECT_EQ(t->idle, 121027u + 456u);
  EXPECT_EQ(t->kernel, 12798u + 7u + 164u + 121027u + 456u);
  EXPECT_EQ(t->user, 32497u + 12u);

  // A virtual machine whose host gave half the time to others while it idled:
  // the stolen half is neither work nor rest, so the machine was idle.
  talverine::testing::FakeProbes probes;
  // Between the two readings idle grows by 1000 and steal by 1000 while user and system stand
  // still, so with steal ignored only rest passed.
  probes.times = {parseCpuTimes("cpu  1000 0 1000 10000 0 0 0 0 0 0\n"),
                  parseCpuTimes("cpu  1000 0 1000 11000 0 0 0 1000 0 0\n")};
  // Asks for one processor reading, which the fake answers from its two canned times.
  const Expected<LoadSamples> busy = systemLoadSamples(probes, 1, milliseconds(1));
  ASSERT_TRUE(busy.ok()) << busy.error();
  // processor holds one percentage per reading, and this single one must be 0.
  EXPECT_EQ(busy->processor.front(), 0);
  // Old kernels list only the first four counters.
  const Expected<SystemTimes> old = parseCpuTimes("cpu 10 20 30 40\n");
  ASSERT_TRUE(old.ok()) << old.error();
  EXPECT_EQ(old->kernel, 70u);
  EXPECT_EQ(old->user, 30u);
  // Errors: empty text, a per-core line without the aggregate cpu line, fewer than four counters,
  // and a non-numeric counter.
  for (const std::string_view bad : {"", "cpu0 1 2 3 4\n", "cpu 1 2 3\n", "cpu 1 2 x 4\n"}) {
    EXPECT_NE(parseCpuTimes(bad).error(), "") << bad;
  }
}

TEST(ProcParsers, PidStatGivesTheNameParentAndResidentBytes) {
  struct Case {
    std::string text;
    std::optional<PidStat> expected;
  };
  // Shared end of a stat line from the state onward: the parent is field 4 (11829) and the
  // resident page count is field 24 (407).
  const std::string tail =
      " R 11829 11829 6896 0 -1 4194304 100 0 0 0 0 0 0 0 20 0 1 0 83650 3133440 407 18446744073709551615 "
      "94049583017984 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0\n";
  // The name is taken between the first '(' and the last ')', so spaces and parentheses inside it
  // survive. A line ending soon after field 24 still parses, while missing parentheses or a line
  // cut before the resident count give nothing.
  const Case cases[] = {
      {"11835 (cat)" + tail, PidStat{"cat", 11829, 407 * 4096}},
      {"2301 (Isolated Web Co)" + tail, PidStat{"Isolated Web Co", 11829, 407 * 4096}},
      {"77 (a) b (c))" + tail, PidStat{"a) b (c)", 11829, 407 * 4096}},
      {"12 (kworker/0:1-events) I 2 0 0 0 -1 69238880 0 0 0 0 0 0 0 0 20 0 1 0 9 0 0 18446744073709551615\n",
       PidStat{"kworker/0:1-events", 2, 0}},
      {"", std::nullopt},
      {"11835 cat R 1 2 3\n", std::nullopt},
      {"11835 (cat) R 11829 11829\n", std::nullopt},
  };
  for (const Case& c : cases) {
    // The second argument is the page size, so each expected resident figure is pages × 4096.
    const auto got = parsePidStat(c.text, 4096);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->command, c.expected->command);
      EXPECT_EQ(got->parentPid, c.expected->parentPid);
      EXPECT_EQ(got->residentBytes, c.expected->residentBytes);
    }
  }
}

TEST(ProcParsers, FirstCommandWordIsTheProgramStarted) {
  // Arguments are NUL-separated, so the sv literals keep their embedded zeros. The cases show the
  // first word ends at the first NUL when there is one and at the first space otherwise, so a path
  // with a space survives only in NUL form.
  const std::pair<std::string_view, std::string> cases[] = {
      {"/usr/lib/firefox-esr/firefox-esr\0-contentproc\0-childID\0"
       "12\0"sv,
       "/usr/lib/firefox-esr/firefox-esr"},
      {"/opt/My App/app\0--flag\0"sv, "/opt/My App/app"},
      // Rewritten into one text, as some browsers do for their helpers.
      {"/opt/google/chrome/chrome --type=renderer --lang=fr", "/opt/google/chrome/chrome"},
      {"bash\0"sv, "bash"},
      {"", ""},
  };
  for (const auto& [cmdline, word] : cases) EXPECT_EQ(firstCommandWord(cmdline), word);
}

TEST(ProcParsers, MountPointIsTheLongestThatHoldsThePath) {
  // The fifth field is the mount point, with a space written as \040.
  constexpr std::string_view kMountinfo =
      "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
      "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
      "40 22 259:3 / /home rw,relatime shared:30 - ext4 /dev/nvme0n1p3 rw\n"
      "41 40 259:4 / /home/marie/Mes\\040photos rw,relatime shared:31 - ext4 /dev/sdb1 rw\n"
      "42 22 0:40 / /homework rw - tmpfs tmpfs rw\n";
  // A mount holds a path only on whole components: /homework does not hold /home's children and
  // /home does not hold /homework/x, while the longest holder wins over /.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/home/marie", "/home"},
      {"/home", "/home"},
      {"/homework/x", "/homework"},
      {"/home/marie/Mes photos/2024", "/home/marie/Mes photos"},
      {"/root", "/"},
      {"/", "/"},
  };
  for (const auto& [path, mount] : cases) EXPECT_EQ(mountPointOf(kMountinfo, path), mount) << path;
  // With no mount table, the root is the answer.
  EXPECT_EQ(mountPointOf("", "/home/marie"), "/");
}

TEST(ProcParsers, StorageReadsTheHomeOrAFullerSystemFileSystem) {
  const MeasuredDisk home{{60, 100, "/home"}, 3};
  const MeasuredDisk homeOnRoot{{60, 100, "/"}, 2};
  const MeasuredDisk fullRoot{{3, 100, "/"}, 2};
  const MeasuredDisk roomyRoot{{80, 100, "/"}, 2};
  // A failure carries the system's message, which must come back when nothing could be measured.
  const Error noHome{"No such file or directory"};
  const Error noRoot{"Permission denied"};
  struct Case {
    const char* name;
    Expected<MeasuredDisk> home, root;
    std::string place, error;
  };
  // With both measured, the fuller file system is reported; if one fails the other is used, and if
  // both fail the home's error is returned.
  const Case cases[] = {
      {"SeparateHomeRoomierThanRoot", home, fullRoot, "/", ""},
      {"SeparateHomeFullerThanRoot", home, roomyRoot, "/home", ""},
      {"HomeOnRootItself", homeOnRoot, MeasuredDisk{{3, 100, "/"}, 2}, "/", ""},
      {"HomeMissing", noHome, roomyRoot, "/", ""},
      {"RootUnreadable", home, noRoot, "/home", ""},
      {"NothingMeasured", noHome, noRoot, "", "No such file or directory"},
  };
  for (const Case& c : cases) {
    const Expected<DiskSpace> d = chooseDisk(c.home, c.root);
    EXPECT_EQ(d.error(), c.error) << c.name;
    if (d) {
      EXPECT_EQ(d->place, c.place) << c.name;
    }
  }
  // The result carries the chosen root's own free figure, 3, not the home's 60.
  EXPECT_EQ(chooseDisk(home, fullRoot)->freeBytes, 3u);
}

TEST(ProcParsers, InterfaceIsUpOnlyWithACarrier) {
  // Flags as the system lists them (ip link: <BROADCAST,MULTICAST,UP,LOWER_UP>…).
  constexpr unsigned kLoopback = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
  constexpr unsigned kConnected = IFF_UP | IFF_BROADCAST | IFF_RUNNING | IFF_MULTICAST;
  constexpr unsigned kNoCarrier = IFF_UP | IFF_BROADCAST | IFF_MULTICAST;  // <NO-CARRIER,…,UP>
  constexpr unsigned kDown = IFF_BROADCAST | IFF_MULTICAST;
  // Raw entries go through mergeInterfaceEntries first. Only an interface that is up, running, not
  // loopback and holding an address stays active, so bridges without carrier and switched-off
  // radios drop out.
  struct Case {
    const char* name;
    std::vector<InterfaceEntry> entries;  // a link-layer entry per interface, then one per address
    std::vector<std::string> active;
  };
  const Case cases[] = {
      {"LoopbackOnly", {{"lo", kLoopback, false}, {"eth0", kDown, false}, {"lo", kLoopback, true}}, {}},
      {"WifiSwitchedOffBesideContainerBridges",
       {{"lo", kLoopback, false},
        {"wlp2s0", kDown, false},
        {"docker0", kNoCarrier, false},
        {"virbr0", kNoCarrier, false},
        {"lo", kLoopback, true},
        {"docker0", kNoCarrier, true},
        {"virbr0", kNoCarrier, true}},
       {}},
      {"CableUnplugged", {{"enp3s0", kNoCarrier, false}, {"enp3s0", kNoCarrier, true}}, {}},
      {"WifiConnected",
       {{"lo", kLoopback, false},
        {"enp3s0", kConnected, false},
        {"wlp2s0", kConnected, false},
        {"docker0", kNoCarrier, false},
        {"lo", kLoopback, true},
        {"wlp2s0", kConnected, true},
        {"docker0", kNoCarrier, true},
        {"wlp2s0", kConnected, true}},
       {"wlp2s0"}},
  };
  // One fake serves every case, and each pass replaces its interface list.
  talverine::testing::FakeProbes probes;
  for (const Case& c : cases) {
    probes.interfaces = InterfaceList{mergeInterfaceEntries(c.entries)};
    const Expected<ActiveInterfaces> found = activeInterfaces(probes);
    ASSERT_TRUE(found.ok()) << c.name;
    EXPECT_EQ(found->names, c.active) << c.name;
  }
  // WifiConnected's eight entries fold into four interfaces in first-seen order; wlp2s0's two
  // address entries become a count of 2, and the loopback flag is kept.
  const auto merged = mergeInterfaceEntries(cases[3].entries);
  ASSERT_EQ(merged.size(), 4u);
  EXPECT_EQ(merged[2].name, "wlp2s0");
  EXPECT_EQ(merged[2].addressCount, 2);
  EXPECT_TRUE(merged[0].loopback);
}

TEST(CallWithin, StopsWaitingAtTheDeadline) {
  const auto start = Clock::now();
  // The work sleeps 1.5 s against a 100 ms deadline, so callWithin must return empty well before
  // the work ends instead of waiting for it.
  const auto slow = callWithin<int>(start + milliseconds(100), [] {
    std::this_thread::sleep_for(milliseconds(1500));
    return 1;
  });
  EXPECT_FALSE(slow.has_value());
  EXPECT_LT(Clock::now() - start, milliseconds(1000));

  // Work that finishes before the deadline gives back its value.
  EXPECT_EQ(callWithin<int>(Clock::now() + milliseconds(5000), [] { return 42; }), 42);
}

// The real machine.

class RealProbes : public ::testing::Test {
 protected:
  // Each test gets the platform's real probes.
  std::shared_ptr<Probes> probes = systemProbes();
};

// Only loose bounds, since the machine's figures vary: more than 64 MiB of memory, parts no larger
// than wholes, and kernel time at least idle because idle is counted inside it.
TEST_F(RealProbes, MemoryDiskAndProcessorFiguresArePlausible) {
  const Expected<MemoryStatus> m = probes->memoryStatus();
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_GT(m->totalBytes, 64ull << 20);
  EXPECT_LE(m->availableBytes, m->totalBytes);
  EXPECT_LE(m->loadPercent, 100u);

  const Expected<DiskSpace> d = probes->diskSpace();
  ASSERT_TRUE(d.ok()) << d.error();
  EXPECT_GT(d->totalBytes, 0u);
  EXPECT_LE(d->freeBytes, d->totalBytes);

  const Expected<SystemTimes> a = probes->systemTimes();
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_GE(a->kernel, a->idle);
  // Two processor readings, 50 ms apart, each within 0–100 %.
  const Expected<LoadSamples> s = systemLoadSamples(*probes, 2, milliseconds(50));
  ASSERT_TRUE(s.ok()) << s.error();
  for (const double p : s->processor) {
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 100);
  }
  // The load samples also carry the machine's total memory.
  EXPECT_GT(s->totalBytes, 0u);
}

TEST_F(RealProbes, ProcessListHoldsThisTestWithItsMemory) {
  const auto list = probes->processList();
  // The executable's name, as the process list now reads it, not the kernel's 15 bytes.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  // Other copies of this test program may run beside it, some just started or
  // already ended with no memory left: this process is an entry of that name
  // holding more than a mebibyte.
  const bool found = std::any_of(list.begin(), list.end(), [&](const ProcessMemory& p) {
    return p.executable == self && p.workingSetBytes > (1u << 20);
  });
  EXPECT_TRUE(found);
  // Asks for at most eight processes; the result must be non-empty and within that limit.
  const auto top = topProcesses(*probes, 8);
  EXPECT_FALSE(top.empty());
  EXPECT_LE(top.size(), 8u);
}

// A loopback port that nobody listens on: bound, never listened, then closed.
int closedLoopbackPort() {
  // sin_port is left 0, so bind lets the kernel pick a free port; getsockname reads it back before
  // closing, and nothing ever listens on it.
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
  // The numeric address and the name are both tried. Each must fail with a message and a positive
  // time under the 1.5 s limit, meaning a refusal rather than a wait for the deadline.
  const int port = closedLoopbackPort();
  for (const std::string host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    const Latency l = tcpLatency(*probes, host, port, milliseconds(1500));
    EXPECT_NE(l.connected.error(), "");
    EXPECT_GT(l.milliseconds, 0);
    EXPECT_LT(l.milliseconds, 1500);
  }
}

TEST_F(RealProbes, ListeningLoopbackPortIsAccepted) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; once listening, a connect can complete without any accept call.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // The socket is closed only after the measurement, so the listener exists during the connect.
  const Latency l = tcpLatency(*probes, "127.0.0.1", ntohs(addr.sin_port), milliseconds(1500));
  ::close(fd);
  EXPECT_TRUE(l.connected.ok()) << l.connected.error();
  EXPECT_LT(l.milliseconds, 1500);
}

TEST_F(RealProbes, LocalNamesResolveWithoutTheNetwork) {
  // Neither name needs a DNS server: localhost is resolved locally and a numeric address needs no
  // lookup.
  const Status local = probes->resolveHost("localhost", milliseconds(2000));
  EXPECT_TRUE(local.ok()) << local.error();
  EXPECT_TRUE(probes->resolveHost("127.0.0.1", milliseconds(2000)).ok());
}

TEST_F(RealProbes, InterfaceListIncludesLoopback) {
  const Expected<InterfaceList> list = probes->networkInterfaces();
  ASSERT_TRUE(list.ok()) << list.error();
  bool loopback = false;
  // At least one loopback interface must be up with an address, and activeInterfaces must still
  // leave lo out.
  for (const auto& i : list->interfaces) loopback = loopback || (i.loopback && i.up && i.addressCount > 0);
  EXPECT_TRUE(loopback);
  const Expected<ActiveInterfaces> active = activeInterfaces(*probes);
  ASSERT_TRUE(active.ok()) << active.error();
  for (const auto& name : active->names) EXPECT_NE(name, "lo");
}

}  // namespace
}  // namespace talverine::platform
