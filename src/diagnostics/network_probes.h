#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/probes.h"
#include "platform/expected.h"

namespace talverine {

struct ActiveInterfaces {
  std::vector<std::string> names;  // in the system's order
};

/// The interfaces that are up, are not loopback and have an address. No
/// interface is left out for its name. An error when the list cannot be read.
[[nodiscard]] Expected<ActiveInterfaces> activeInterfaces(Probes& probes);

// The time until a failure is shown too (ConnectTiming): the latency is the
// value, with the connection's Status inside it.
struct [[nodiscard]] Latency {
  Status connected;         // the connection was accepted, or why not
  double milliseconds = 0;  // whole microseconds; also the time until a failure
};

/// Times one TCP connection, closed at once.
[[nodiscard]] Latency tcpLatency(Probes& probes, const std::string& host, int port, std::chrono::milliseconds timeout);

}  // namespace talverine
