#pragma once
// Network interfaces, TCP connection and name lookup.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/expected.h"

namespace talverine::platform {

struct NetworkInterface {
  std::string name;
  bool up = false;  // operational: enabled and connected (a carrier on Linux)
  bool loopback = false;
  int addressCount = 0;  // IPv4 and IPv6 addresses
};

struct InterfaceList {
  std::vector<NetworkInterface> interfaces;  // in the system's order
};

[[nodiscard]] Expected<InterfaceList> networkInterfaces();
/// Opens a TCP connection (looking the host up as part of it) and closes it at
/// once; never waits past `timeout`.
[[nodiscard]] Status tcpConnect(const std::string& host, int port, std::chrono::milliseconds timeout);

/// Looks a host name up; returns by `timeout` even if the resolver does not.
/// Done when at least one address came back.
[[nodiscard]] Status resolveHost(const std::string& host, std::chrono::milliseconds timeout);

struct Listener {
  std::intptr_t handle = -1;  // the system's socket, handed to the HTTP server
  int port = 0;
};

/// A TCP socket bound to 127.0.0.1 on a port the system chooses and listening
/// with a queue of as many pending connections as the system allows. The
/// connections it accepts send small answers at once, without waiting for the
/// peer's delayed acknowledgement.
[[nodiscard]] Expected<Listener> listenLoopback();

}  // namespace talverine::platform
