#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/probes.h"

namespace talverine {

struct ActiveInterfaces {
  std::vector<std::string> names;  // in the system's order
  std::string error;
};

/// The interfaces that are up, are not loopback and have an address. No
/// interface is left out for its name.
ActiveInterfaces activeInterfaces(Probes& probes);

struct Latency {
  std::string error;        // empty when the connection was accepted
  double milliseconds = 0;  // whole microseconds; also the time until a failure
};

/// Times one TCP connection, closed at once.
Latency tcpLatency(Probes& probes, const std::string& host, int port, std::chrono::milliseconds timeout);

}  // namespace talverine
