#include "security/security_scan_api.h"

#include <mutex>
#include <system_error>
#include <thread>

#include "core/local_log.h"
#include "host/app.h"

namespace talverine {
namespace {

TimePoint now() {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(Clock::now());
}

// The log line comes first: once the state says the scan has ended, this task
// touches the App no more.
void recordEnd(App& app, std::string_view message) {
  writeLocalLog(app.dataDir, kScanEndedLogLine);
  std::lock_guard lock(app.scanMu);
  app.scanState.running = false;
  app.scanState.available = true;
  app.scanState.endedAt = now();
  app.scanState.message = message;
}

SecurityScanState currentState(App& app) {
  SecurityScanState state;
  {
    std::lock_guard lock(app.scanMu);
    state = app.scanState;
  }
  // Never asked: say whether a scan could run, without remembering it.
  if (!state.running && state.message.empty()) {
    state.available = findQuickScanner().command.has_value();
    state.message = kScanIdle;
  }
  return state;
}

SecurityScanState startScan(App& app) {
  std::optional<ScannerCommand> scanner;
  SecurityScanState answer;
  {
    std::lock_guard lock(app.scanMu);
    if (app.scanState.running) return app.scanState;
    QuickScanner found = findQuickScanner();
    scanner = std::move(found.command);
    if (scanner) {
      app.scanState = {true, true, now(), std::nullopt, std::string(kScanRunning)};
    } else {
      app.scanState = {false, false, std::nullopt, std::nullopt, std::string(found.unavailable)};
    }
    answer = app.scanState;
  }
  if (scanner) {
    try {
      std::thread([&app, command = *scanner] { runSecurityScan(app, command); }).detach();
    } catch (const std::system_error&) {
      // A scan that could not be started must not be left showing as running.
      recordEnd(app, kScanAbnormalEnd);
    }
  }
  return answer;
}

}  // namespace

void runSecurityScan(App& app, const ScannerCommand& scanner) {
  const platform::RunOutcome run = platform::runHidden(scanner.program, scanner.args, app.scanLimit);
  recordEnd(app, scanOutcomeMessage(run, scanner));
}

Reply handleSecurityScan(App& app, const Request& req) {
  if (req.method == "GET") return jsonReply(toJson(currentState(app)));
  if (req.method == "POST") return jsonReply(toJson(startScan(app)));
  return methodNotAllowed();
}

}  // namespace talverine
