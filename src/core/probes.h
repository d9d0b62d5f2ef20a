#pragma once
// The one way diagnoses and the dashboard look at the machine. Production
// passes SystemProbes; tests pass a fake that returns chosen figures and does
// not really sleep.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/expected.h"
#include "platform/network.h"
#include "platform/process_list.h"
#include "platform/security_center.h"
#include "platform/system_stats.h"

namespace talverine {

// A connection that failed took time too, and that time is shown beside the
// failure: the timing is the value, and whether the connection was accepted
// is a Status inside it.
struct [[nodiscard]] ConnectTiming {
  Status connected;                    // the connection was accepted, or why not
  std::chrono::nanoseconds elapsed{};  // until success, failure or time-out
};

class Probes {
 public:
  virtual ~Probes() = default;
  [[nodiscard]] virtual Expected<platform::MemoryStatus> memoryStatus() = 0;
  [[nodiscard]] virtual Expected<platform::DiskSpace> diskSpace() = 0;
  [[nodiscard]] virtual Expected<platform::SystemTimes> systemTimes() = 0;
  [[nodiscard]] virtual Expected<platform::InterfaceList> networkInterfaces() = 0;
  [[nodiscard]] virtual ConnectTiming tcpConnect(const std::string& host, int port,
                                                 std::chrono::milliseconds timeout) = 0;
  /// Done when the name gave at least one address.
  [[nodiscard]] virtual Status resolveHost(const std::string& host, std::chrono::milliseconds timeout) = 0;
  virtual std::vector<platform::ProcessMemory> processList() = 0;
  [[nodiscard]] virtual Expected<platform::ProviderHealth> securityProviderHealth(uint32_t provider) = 0;
  /// The wait between two samples.
  virtual void pause(std::chrono::milliseconds interval) = 0;
};

/// The probes over the real machine.
std::shared_ptr<Probes> systemProbes();

}  // namespace talverine
