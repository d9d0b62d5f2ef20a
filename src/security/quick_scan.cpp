#include "security/quick_scan.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/personal_folders.h"
#include "core/text.h"
#include "platform/dir_walk.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/security_center.h"

namespace talverine {
namespace {

constexpr std::string_view kZeroTime = "0001-01-01T00:00:00Z";
constexpr std::string_view kDefenderProgram = "MpCmdRun.exe";
// ClamAV's scanners (clamscan, clamdscan) report a detection with this status.
constexpr int kClamscanFound = 1;

nlohmann::ordered_json timeJson(const std::optional<TimePoint>& t) {
  return t ? rfc3339Nanos(*t) : std::string(kZeroTime);
}

bool isFileNotFolder(const std::string& path) {
  const auto details = platform::fileDetails(path);
  return details && !details->folder;
}

std::string pathUnder(std::string path, std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) path = platform::joinPath(path, part);
  return path;
}

std::vector<std::string> defenderCandidates() {
  std::vector<std::string> out;
  if (const std::string data = platform::envOrEmpty("ProgramData"); !data.empty()) {
    const std::string platforms = pathUnder(data, {"Microsoft", "Windows Defender", "Platform"});
    std::vector<std::string> names;
    for (auto& entry : platform::listFolder(platforms).value_or(std::vector<platform::FolderEntry>{})) {
      names.push_back(std::move(entry.name));
    }
    // Text order, not version order: "4.18.9000.1-0" comes before "4.18.24090.11-0".
    std::sort(names.begin(), names.end(), std::greater<>());
    for (const auto& name : names) out.push_back(pathUnder(platforms, {name, kDefenderProgram}));
  }
  if (const std::string files = platform::envOrEmpty("ProgramFiles"); !files.empty()) {
    out.push_back(pathUnder(files, {"Windows Defender", kDefenderProgram}));
  }
  return out;
}

}  // namespace

nlohmann::ordered_json toJson(const SecurityScanState& s) {
  nlohmann::ordered_json j;
  j["running"] = s.running;
  j["available"] = s.available;
  j["startedAt"] = timeJson(s.startedAt);
  j["endedAt"] = timeJson(s.endedAt);
  j["message"] = s.message;
  return j;
}

std::string defenderScannerPath() {
  for (const auto& candidate : defenderCandidates()) {
    if (isFileNotFolder(candidate)) return candidate;
  }
  return {};
}

QuickScanner findQuickScanner() {
  if (std::string defender = defenderScannerPath(); !defender.empty()) {
    return {ScannerCommand{std::move(defender), {"-Scan", "-ScanType", "1"}, std::nullopt}, {}};
  }
  // The running daemon holds the signatures already: clamdscan hands it each
  // file open (--fdpass), so it may read what only the user can.
  std::vector<std::string> args;
  std::string program;
  if (platform::residentScannerRunning()) program = platform::systemProgram("clamdscan");
  if (!program.empty()) {
    args = {"--fdpass", "--infected", "--"};
  } else {
    program = platform::systemProgram("clamscan");
    args = {"--recursive", "--infected", "--"};
  }
  if (program.empty()) return {std::nullopt, kScanUnavailable};
  // The user's own folders: where a harmful download or attachment usually lands.
  const std::vector<std::string> folders = knownSearchRoots();
  if (folders.empty()) return {std::nullopt, kScanNoFolders};
  // "--" keeps a folder whose name begins with a dash from reading as an option.
  args.insert(args.end(), folders.begin(), folders.end());
  return {ScannerCommand{std::move(program), std::move(args), kClamscanFound}, {}};
}

std::string_view scanOutcomeMessage(const Expected<platform::RunOutcome>& run, const ScannerCommand& scanner) {
  if (!run) return kScanAbnormalEnd;  // it could not be started
  if (run->timedOut) return kScanTooLong;
  if (run->exitCode == 0) return kScanFinished;
  if (scanner.detectionExitCode == run->exitCode) return kScanSignal;
  const std::string output = asciiLower(run->output);
  if (output.find("threat") != std::string::npos || output.find("menace") != std::string::npos) return kScanSignal;
  return kScanAbnormalEnd;
}

}  // namespace talverine
