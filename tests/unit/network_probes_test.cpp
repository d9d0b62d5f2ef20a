/*
 * Checks activeInterfaces and tcpLatency against FakeProbes, whose interface list and per-host
 * connection timings are set by hand. activeInterfaces keeps interfaces that are up, not loopback
 * and hold at least one address. It keeps them in system order, excludes no name, and passes a
 * read error through unchanged. tcpLatency reports the fake's connection result and converts its
 * duration to milliseconds.
 */
#include "diagnostics/network_probes.h"

#include <gtest/gtest.h>

#include "fake_probes.h"

namespace talverine {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using testing::FakeProbes;

TEST(ActiveInterfaces, KeepsUpNonLoopbackInterfacesWithAnAddress) {
  struct Case {
    std::string name;
    std::vector<platform::NetworkInterface> list;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"LoopbackOnly", {{"lo", true, true, 2}}, {}},
      {"UpWithoutAddress", {{"lo", true, true, 2}, {"eth0", true, false, 0}}, {}},
      {"DownWithAddress", {{"wlan0", false, false, 1}}, {}},
      {"SystemOrderKeptAndNoNameExcluded",
       {{"wlan0", true, false, 1}, {"lo", true, true, 1}, {"docker0", true, false, 1}, {"tun0", true, false, 2}},
       {"wlan0", "docker0", "tun0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProbes probes;
    probes.interfaces = platform::InterfaceList{c.list};
    const Expected<ActiveInterfaces> active = activeInterfaces(probes);
    ASSERT_TRUE(active.ok()) << active.error();
    EXPECT_EQ(active->names, c.names);
  }
}

TEST(ActiveInterfaces, AListThatCannotBeReadIsTheError) {
  FakeProbes probes;
  probes.interfaces = Error{"getifaddrs: échec"};
  EXPECT_EQ(activeInterfaces(probes).error(), "getifaddrs: échec");
}

TEST(TcpLatency, MillisecondsDropEverythingBelowAMicrosecond) {
  struct Case {
    ConnectTiming timing;
    double milliseconds;
  };
  // Nanoseconds are truncated to whole microseconds first: 12,345,999 ns gives 12.345 ms and 999
  // ns gives 0. A failed connection still reports its time, so 1,500,000,700 ns gives 1500.
  const Case cases[] = {
      {{{}, nanoseconds(12'345'999)}, 12.345},
      {{{}, nanoseconds(999)}, 0},
      {{{}, nanoseconds(1'000)}, 0.001},
      {{Error{"connexion refusée"}, nanoseconds(250'000)}, 0.25},
      {{Error{"délai dépassé"}, nanoseconds(1'500'000'700)}, 1500},
  };
  for (const Case& c : cases) {
    FakeProbes probes;
    probes.connections["site.test"] = {c.timing};
    const Latency l = tcpLatency(probes, "site.test", 443, milliseconds(1500));
    EXPECT_EQ(l.connected.error(), c.timing.connected.error());
    EXPECT_DOUBLE_EQ(l.milliseconds, c.milliseconds);
  }
}

}  // namespace
}  // namespace talverine
