#include "host/window.h"

#include <chrono>
#include <vector>

#include "core/local_log.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/shell.h"

namespace talverine {
namespace {

// A browser that refuses to run (as root, say) ends within this time; one that
// hands the address to a browser already open ends too, but with success.
constexpr auto kEarlyDeath = std::chrono::seconds(1);

std::string edgeUnder(const char* variable) {
  // An unset variable leaves the bare relative path, which normally does not exist.
  std::string path = platform::envOrEmpty(variable);
  for (const char* part : {"Microsoft", "Edge", "Application", "msedge.exe"}) path = platform::joinPath(path, part);
  return path;
}

}  // namespace

Status launchAppWindow(const std::string& url, const std::string& dataDir) {
  std::vector<std::string> candidates{edgeUnder("ProgramFiles(x86)"), edgeUnder("ProgramFiles"),
                                      edgeUnder("LOCALAPPDATA")};
  for (auto& browser : platform::appModeBrowsers()) candidates.push_back(std::move(browser));
  const std::vector<std::string> args{"--app=" + url, "--no-first-run", "--no-default-browser-check"};
  for (const auto& candidate : candidates) {
    if (!platform::isExecutableFile(candidate)) continue;
    const Expected<platform::DetachedOutcome> run = platform::startDetachedAndWait(candidate, args, kEarlyDeath);
    if (!run) {
      writeLocalLog(dataDir, "navigateur " + candidate + " non démarré: " + run.error());
    } else if (run->exitCode && *run->exitCode != 0) {
      writeLocalLog(dataDir,
                    "navigateur " + candidate + " arrêté dès son démarrage, code " + std::to_string(*run->exitCode));
    } else {
      return {};
    }
  }
  return Error{std::string(kEdgeNotFound)};
}

}  // namespace talverine
