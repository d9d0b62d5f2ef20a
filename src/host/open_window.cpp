#include "host/open_window.h"

#include "core/local_log.h"
#include "host/launch_page.h"
#include "host/window.h"
#include "platform/session_privacy.h"
#include "platform/shell.h"

namespace talverine {
namespace {

// The shell's failure as the log has always named it, whatever the desktop's reason.
constexpr std::string_view kShellOpenFailed = "Je n’ai pas pu ouvrir cette destination";

}  // namespace

bool openWindow(App& app) {
  const std::string code = app.launchCodes.issue();
  const std::string launchUrl = "http://" + app.address + "/launch?token=" + code;
  std::string target = launchUrl;
  if (platform::otherAccountsSeeCommandLines()) {
    // Without a runtime folder of our own, the data folder is owner-only too.
    std::string folder = platform::privateRuntimeDir();
    if (folder.empty()) folder = app.dataDir;
    const Expected<LaunchPage> page = writeLaunchPage(folder, launchUrl);
    if (!page) {
      writeLocalLog(app.dataDir, "page de lancement impossible: " + page.error());
      app.launchCodes.withdraw(code);
      return false;
    }
    app.launchCodes.attachPage(code, page->path);
    target = page->url;
  }

  const Status window = launchAppWindow(target, app.dataDir);
  if (window) return true;
  writeLocalLog(app.dataDir, "fenêtre Edge indisponible: " + window.error());
  const Status opened = platform::shellOpen(target);
  if (opened) return true;
  writeLocalLog(app.dataDir, "navigateur indisponible: " + std::string(kShellOpenFailed));
  app.launchCodes.withdraw(code);
  return false;
}

}  // namespace talverine
