#include "host/window.h"

#include <vector>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/shell.h"

namespace talverine {
namespace {

std::string edgeUnder(const char* variable) {
  // An unset variable leaves the bare relative path, which normally does not exist.
  std::string path = platform::envOrEmpty(variable);
  for (const char* part : {"Microsoft", "Edge", "Application", "msedge.exe"}) path = platform::joinPath(path, part);
  return path;
}

}  // namespace

Status launchAppWindow(const std::string& url) {
  std::vector<std::string> candidates{edgeUnder("ProgramFiles(x86)"), edgeUnder("ProgramFiles"),
                                      edgeUnder("LOCALAPPDATA")};
  for (auto& browser : platform::appModeBrowsers()) candidates.push_back(std::move(browser));
  const std::vector<std::string> args{"--app=" + url, "--no-first-run", "--no-default-browser-check"};
  for (const auto& candidate : candidates) {
    if (!platform::isExecutableFile(candidate)) continue;
    if (platform::startDetached(candidate, args)) return {};
  }
  return Error{std::string(kEdgeNotFound)};
}

}  // namespace talverine
