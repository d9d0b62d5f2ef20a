#include "security/security_scan_api.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "core/local_log.h"

namespace talverine {
namespace {

TimePoint now() {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(Clock::now());
}

// The log line comes first: once the state says the scan has ended, this task
// touches the scan no more.
void recordEnd(SecurityScan& scan, std::string_view message) {
  writeLocalLog(scan.dataDir, kScanEndedLogLine);
  std::lock_guard lock(scan.scanMu);
  scan.state.running = false;
  scan.state.available = true;
  scan.state.endedAt = now();
  scan.state.message = message;
}

SecurityScanState currentState(SecurityScan& scan) {
  SecurityScanState state;
  {
    std::lock_guard lock(scan.scanMu);
    state = scan.state;
  }
  // Never asked: say whether a scan could run, without remembering it.
  if (!state.running && state.message.empty()) {
    state.available = findQuickScanner().command.has_value();
    state.message = kScanIdle;
  }
  return state;
}

SecurityScanState startScan(SecurityScan& scan) {
  std::optional<ScannerCommand> scanner;
  SecurityScanState answer;
  {
    std::lock_guard lock(scan.scanMu);
    if (scan.state.running) return scan.state;
    QuickScanner found = findQuickScanner();
    scanner = std::move(found.command);
    if (scanner) {
      scan.state = {true, true, now(), std::nullopt, std::string(kScanRunning)};
    } else {
      scan.state = {false, false, std::nullopt, std::nullopt, std::string(found.unavailable)};
    }
    answer = scan.state;
  }
  if (scanner) {
    try {
      std::thread([&scan, command = *scanner] { runSecurityScan(scan, command); }).detach();
    } catch (const std::system_error&) {
      // A scan that could not be started must not be left showing as running.
      recordEnd(scan, kScanAbnormalEnd);
    }
  }
  return answer;
}

}  // namespace

void runSecurityScan(SecurityScan& scan, const ScannerCommand& scanner) {
  const Expected<platform::RunOutcome> run = platform::runHidden(scanner.program, scanner.args, scan.limit);
  recordEnd(scan, scanOutcomeMessage(run, scanner));
}

Reply handleSecurityScan(SecurityScan& scan, const Request& req) {
  if (req.method == "GET") return jsonReply(toJson(currentState(scan)));
  if (req.method == "POST") return jsonReply(toJson(startScan(scan)));
  return methodNotAllowed();
}

}  // namespace talverine
