#pragma once
// Probes that return chosen figures and never really wait. Set the public
// fields before the call under test; read the recorded calls afterwards.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/probes.h"

namespace talverine::testing {

class FakeProbes : public Probes {
 public:
  // Readings handed out one per call, in order; the last one repeats. An empty
  // list gives a default (all-zero) reading.
  std::vector<Expected<platform::MemoryStatus>> memory;
  std::vector<Expected<platform::SystemTimes>> times;
  // Connections by host name, one per call, in order; the last one repeats. A
  // host not listed refuses at once.
  std::map<std::string, std::vector<ConnectTiming>> connections;
  // Name lookups by host name; a host not listed is not found.
  std::map<std::string, Status> lookups;

  Expected<platform::DiskSpace> disk = platform::DiskSpace{};
  Expected<platform::InterfaceList> interfaces = platform::InterfaceList{};
  std::vector<platform::ProcessMemory> processes;
  std::map<uint32_t, int64_t> providers;  // health values; a provider not listed cannot be read

  struct ConnectCall {
    std::string host;
    int port = 0;
    std::chrono::milliseconds timeout{};
  };
  // What the code under test asked for.
  std::vector<ConnectCall> connectCalls;
  std::vector<std::pair<std::string, std::chrono::milliseconds>> lookupCalls;
  std::vector<std::chrono::milliseconds> pauses;
  int memoryCalls = 0;
  int timesCalls = 0;

  Expected<platform::MemoryStatus> memoryStatus() override { return next(memory, memoryCalls); }
  Expected<platform::SystemTimes> systemTimes() override { return next(times, timesCalls); }
  Expected<platform::DiskSpace> diskSpace() override { return disk; }
  Expected<platform::InterfaceList> networkInterfaces() override { return interfaces; }

  ConnectTiming tcpConnect(const std::string& host, int port, std::chrono::milliseconds timeout) override {
    const int call = static_cast<int>(
        std::count_if(connectCalls.begin(), connectCalls.end(), [&](const ConnectCall& c) { return c.host == host; }));
    connectCalls.push_back({host, port, timeout});
    const auto it = connections.find(host);
    if (it == connections.end() || it->second.empty()) return refused();
    return it->second[std::min<size_t>(call, it->second.size() - 1)];
  }

  Status resolveHost(const std::string& host, std::chrono::milliseconds timeout) override {
    lookupCalls.emplace_back(host, timeout);
    const auto it = lookups.find(host);
    if (it == lookups.end()) return Error{"introuvable"};
    return it->second;
  }

  std::vector<platform::ProcessMemory> processList() override { return processes; }

  Expected<platform::ProviderHealth> securityProviderHealth(uint32_t provider) override {
    const auto it = providers.find(provider);
    if (it == providers.end()) return Error{"illisible"};
    return platform::ProviderHealth{it->second};
  }

  void pause(std::chrono::milliseconds interval) override { pauses.push_back(interval); }

  // Helpers for the common shapes of a scenario.

  /// Processor readings that give these loads, one per interval after a baseline.
  void processorLoads(const std::vector<double>& percents) {
    times = {platform::SystemTimes{}};
    platform::SystemTimes t{};
    for (double p : percents) {
      // 1000 ticks per interval, all counted as kernel time of which the rest is idle.
      const auto busy = static_cast<uint64_t>(std::llround(p * 10));
      t.kernel += 1000;
      t.idle += 1000 - busy;
      times.push_back(t);
    }
  }

  /// Memory readings with these loads and the given sizes.
  void memoryLoads(const std::vector<uint32_t>& percents, uint64_t total = 0, uint64_t available = 0) {
    memory.clear();
    for (uint32_t p : percents) memory.push_back(platform::MemoryStatus{p, total, available});
  }

  static ConnectTiming accepted(std::chrono::microseconds elapsed) { return {{}, elapsed}; }
  static ConnectTiming refused(std::chrono::microseconds elapsed = {}) { return {Error{"connexion refusée"}, elapsed}; }

 private:
  template <typename T>
  static Expected<T> next(const std::vector<Expected<T>>& readings, int& calls) {
    const int call = calls++;
    if (readings.empty()) return T{};
    return readings[std::min<size_t>(call, readings.size() - 1)];
  }
};

}  // namespace talverine::testing
