#pragma once
// Probes with chosen readings for the protection status and the dashboard;
// nothing is really measured and nothing waits.

#include <map>
#include <string>
#include <vector>

#include "diagnostics/probes.h"

namespace talverine::testing {

class SecurityFakeProbes : public Probes {
 public:
  platform::MemoryStatus memory;
  platform::DiskSpace disk;
  platform::InterfaceList interfaces;
  ConnectTiming connection;                                // every connection attempt gets this
  std::map<uint32_t, platform::ProviderHealth> providers;  // a provider not listed cannot be read
  int connectCalls = 0;

  platform::MemoryStatus memoryStatus() override { return memory; }
  platform::DiskSpace diskSpace() override { return disk; }
  platform::SystemTimes systemTimes() override { return {}; }
  platform::InterfaceList networkInterfaces() override { return interfaces; }
  ConnectTiming tcpConnect(const std::string&, int, std::chrono::milliseconds) override {
    ++connectCalls;
    return connection;
  }
  platform::Lookup resolveHost(const std::string&, std::chrono::milliseconds) override { return {}; }
  std::vector<platform::ProcessMemory> processList() override { return {}; }
  platform::ProviderHealth securityProviderHealth(uint32_t provider) override {
    const auto it = providers.find(provider);
    return it == providers.end() ? platform::ProviderHealth{-1, "illisible"} : it->second;
  }
  void pause(std::chrono::milliseconds) override {}
};

}  // namespace talverine::testing
