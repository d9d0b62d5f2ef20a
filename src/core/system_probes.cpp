#include <thread>

#include "core/probes.h"

namespace talverine {
namespace {

class SystemProbes final : public Probes {
 public:
  platform::MemoryStatus memoryStatus() override { return platform::memoryStatus(); }
  platform::DiskSpace diskSpace() override { return platform::diskSpace(); }
  platform::SystemTimes systemTimes() override { return platform::systemTimes(); }
  platform::InterfaceList networkInterfaces() override { return platform::networkInterfaces(); }

  ConnectTiming tcpConnect(const std::string& host, int port, std::chrono::milliseconds timeout) override {
    const auto start = std::chrono::steady_clock::now();
    const Status connected = platform::tcpConnect(host, port, timeout);
    return {connected.error(), std::chrono::steady_clock::now() - start};
  }

  platform::Lookup resolveHost(const std::string& host, std::chrono::milliseconds timeout) override {
    return platform::resolveHost(host, timeout);
  }

  std::vector<platform::ProcessMemory> processList() override { return platform::processList(); }

  platform::ProviderHealth securityProviderHealth(uint32_t provider) override {
    return platform::securityProviderHealth(provider);
  }

  void pause(std::chrono::milliseconds interval) override { std::this_thread::sleep_for(interval); }
};

}  // namespace

std::shared_ptr<Probes> systemProbes() {
  return std::make_shared<SystemProbes>();
}

}  // namespace talverine
