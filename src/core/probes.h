#pragma once
// The one way diagnoses and the dashboard look at the machine. Production
// passes SystemProbes; tests pass a fake that returns chosen figures and does
// not really sleep.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/network.h"
#include "platform/process_list.h"
#include "platform/security_center.h"
#include "platform/system_stats.h"

namespace talverine {

struct ConnectTiming {
  std::string error;                   // empty when the connection was accepted
  std::chrono::nanoseconds elapsed{};  // until success, failure or time-out
};

class Probes {
 public:
  virtual ~Probes() = default;
  virtual platform::MemoryStatus memoryStatus() = 0;
  virtual platform::DiskSpace diskSpace() = 0;
  virtual platform::SystemTimes systemTimes() = 0;
  virtual platform::InterfaceList networkInterfaces() = 0;
  virtual ConnectTiming tcpConnect(const std::string& host, int port, std::chrono::milliseconds timeout) = 0;
  virtual platform::Lookup resolveHost(const std::string& host, std::chrono::milliseconds timeout) = 0;
  virtual std::vector<platform::ProcessMemory> processList() = 0;
  virtual platform::ProviderHealth securityProviderHealth(uint32_t provider) = 0;
  /// The wait between two samples.
  virtual void pause(std::chrono::milliseconds interval) = 0;
};

/// The probes over the real machine.
std::shared_ptr<Probes> systemProbes();

}  // namespace talverine
