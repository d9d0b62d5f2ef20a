/*
 * Thin wrappers over Probes: one filters the system's interface list down to usable interfaces,
 * the other turns one timed TCP connect into milliseconds next to its connection status.
 */
#include "diagnostics/network_probes.h"

namespace talverine {

Expected<ActiveInterfaces> activeInterfaces(Probes& probes) {
  const Expected<platform::InterfaceList> list = probes.networkInterfaces();
  if (!list) return Error{list.error()};
  ActiveInterfaces out;
  for (const auto& i : list->interfaces) {
    if (i.up && !i.loopback && i.addressCount > 0) out.names.push_back(i.name);
  }
  return out;
}

Latency tcpLatency(Probes& probes, const std::string& host, int port, std::chrono::milliseconds timeout) {
  ConnectTiming timing = probes.tcpConnect(host, port, timeout);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timing.elapsed).count();
  // Microseconds divided by 1000 keep sub-millisecond precision: 1234 µs gives 1.234 ms.
  return {std::move(timing.connected), static_cast<double>(micros) / 1000};
}

}  // namespace talverine
