#pragma once
// Network interfaces, TCP connection and name lookup.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace talverine::platform {

struct NetworkInterface {
  std::string name;
  bool up = false;  // operational: enabled and connected (a carrier on Linux)
  bool loopback = false;
  int addressCount = 0;  // IPv4 and IPv6 addresses
};

struct InterfaceList {
  std::vector<NetworkInterface> interfaces;  // in the system's order
  std::string error;
};

InterfaceList networkInterfaces();
/// Opens a TCP connection (looking the host up as part of it) and closes it at
/// once. Empty on success, else the error; never waits past `timeout`.
std::string tcpConnect(const std::string& host, int port, std::chrono::milliseconds timeout);

struct Lookup {
  bool found = false;  // at least one address came back
  std::string error;
};

/// Looks a host name up; returns by `timeout` even if the resolver does not.
Lookup resolveHost(const std::string& host, std::chrono::milliseconds timeout);

/// Lets a socket that already listens queue as many pending connections as
/// the system allows.
void widenListenBacklog(std::intptr_t listener);

}  // namespace talverine::platform
