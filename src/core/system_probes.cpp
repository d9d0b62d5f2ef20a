/*
 * Implements the Probes interface for the real machine by passing each reading straight to the
 * platform layer. systemProbes hands out a fresh instance behind a shared pointer, so callers only
 * ever see the interface.
 */
#include <thread>

#include "core/probes.h"

namespace talverine {
namespace {

class SystemProbes final : public Probes {
 public:
  Expected<platform::MemoryStatus> memoryStatus() override { return platform::memoryStatus(); }
  Expected<platform::DiskSpace> diskSpace() override { return platform::diskSpace(); }
  Expected<platform::SystemTimes> systemTimes() override { return platform::systemTimes(); }
  Expected<platform::InterfaceList> networkInterfaces() override { return platform::networkInterfaces(); }

  // The elapsed time is taken on the steady clock around the whole attempt, so a failed or
  // timed-out connect still reports how long it took.
  ConnectTiming tcpConnect(const std::string& host, int port, std::chrono::milliseconds timeout) override {
    const auto start = std::chrono::steady_clock::now();
    Status connected = platform::tcpConnect(host, port, timeout);
    return {std::move(connected), std::chrono::steady_clock::now() - start};
  }

  Status resolveHost(const std::string& host, std::chrono::milliseconds timeout) override {
    return platform::resolveHost(host, timeout);
  }

  std::vector<platform::ProcessMemory> processList() override { return platform::processList(); }

  Expected<platform::ProviderHealth> securityProviderHealth(uint32_t provider) override {
    return platform::securityProviderHealth(provider);
  }

  // Blocks the calling thread for the whole interval.
  void pause(std::chrono::milliseconds interval) override { std::this_thread::sleep_for(interval); }
};

}  // namespace

std::shared_ptr<Probes> systemProbes() {
  return std::make_shared<SystemProbes>();
}

}  // namespace talverine
