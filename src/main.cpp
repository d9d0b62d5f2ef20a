// Start-up and shutdown of Morvelan Talverine: the data folder, the log, the
// one-program lock, the token, the App, the loopback server, the window; then
// wait for a closing request or the 8-hour limit, and close.

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/local_log.h"
#include "core/probes.h"
#include "core/settings.h"
#include "host/app.h"
#include "host/closing.h"
#include "host/http_server.h"
#include "host/launch_page.h"
#include "host/open_window.h"
#include "host/single_instance.h"
#include "host/token.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/shell.h"
#include "profile/history.h"
#include "profile/profile_store.h"

namespace {

using namespace talverine;

constexpr const char* kTitle = "Morvelan Talverine";
constexpr const char* kMessageNoFolder =
    "Je n’arrive pas à accéder au dossier nécessaire pour démarrer Talverine.\n\nAucun réglage n’a été modifié.";
constexpr const char* kMessageFolderNotCreated =
    "Je n’arrive pas à préparer mon dossier local. Le Talverine ne peut pas démarrer.\n\nAucun réglage n’a été "
    "modifié.";
constexpr const char* kMessageNoListener =
    "Je n’arrive pas à ouvrir l’interface locale du Talverine.\n\nFermez Morvelan Talverine s’il est déjà ouvert, "
    "puis réessayez.";
constexpr const char* kMessageNoWindow =
    "Je n’arrive pas à ouvrir la fenêtre du Talverine.\n\nVotre ordinateur n’a pas été modifié. Vous pouvez "
    "réessayer ou ouvrir Morvelan/talverine pour obtenir de l’aide.";

constexpr auto kLifetime = std::chrono::hours(8);  // counted from the window's opening
constexpr auto kShutdownGrace = std::chrono::seconds(2);
// A program started a moment before may still be writing its lock.
constexpr auto kReopenPatience = std::chrono::seconds(10);

// Background tasks (a scan, an update hand-over) are not told: the process ends.
[[noreturn]] void endProcess(int code) {
  std::_Exit(code);
}

// A second start: the running program opens its window again, and this one ends.
[[noreturn]] void handOverToRunningProgram(const std::string& dataDir) {
  // Whether the running program, once reached, opened its window again.
  const Expected<bool> opened = askRunningProgramToReopen(dataDir, kReopenPatience);
  if (opened && *opened) {
    writeLocalLog(dataDir, "programme déjà ouvert: fenêtre rouverte");
    endProcess(0);
  }
  if (opened) {
    writeLocalLog(dataDir, "programme déjà ouvert: fenêtre non rouverte");
    platform::showMessage(kTitle, kMessageNoWindow);
  } else {
    writeLocalLog(dataDir, "programme déjà ouvert injoignable: " + opened.error());
    platform::showMessage(kTitle, kMessageNoListener);
  }
  endProcess(1);
}

}  // namespace

int main() {
  const Expected<std::string> dir = platform::appDataDir();
  if (!dir) {
    platform::showMessage(kTitle, kMessageNoFolder);
    endProcess(1);
  }
  if (!platform::makeDirs(*dir)) {
    platform::showMessage(kTitle, kMessageFolderNotCreated);
    endProcess(1);
  }
  writeLocalLog(*dir, "démarrage version " + std::string(kVersion));

  platform::InstanceLock instanceLock;
  const Status locked = instanceLock.acquire(platform::joinPath(*dir, kInstanceLockName));
  if (locked.error() == platform::kLockHeldElsewhere) handOverToRunningProgram(*dir);
  if (!locked) {
    writeLocalLog(*dir, "verrou indisponible: " + locked.error());
  } else {
    // Saves that a crash cut short. Only the holder of the lock clears them:
    // another program of this user could be writing one right now.
    platform::removeWriteLeftovers(profilePath(*dir));
    platform::removeWriteLeftovers(historyPath(*dir));
    // Pages that a program killed before its window came left in the data
    // folder; the runtime folder is emptied when the user logs out.
    removeLeftoverLaunchPages(*dir);
  }

  App app(Settings::forThisRun(), *dir, randomToken(32));
  app.probes = systemProbes();
  // An unusable file leaves the defaults or an empty history; start-up goes on.
  app.store.profile = loadProfile(app.dataDir);
  app.store.history = loadHistory(app.dataDir);

  HttpServer server(app, appRouter());
  if (const Status listening = server.listenLoopback(); !listening) {
    writeLocalLog(*dir, "échec écoute locale: " + listening.error());
    platform::showMessage(kTitle, kMessageNoListener);
    endProcess(1);
  }
  app.address = server.address();
  if (locked) {
    app.instanceKey = randomToken(32);
    if (const Status written = instanceLock.replaceContent(instanceLockContent(app.address, app.instanceKey));
        !written) {
      writeLocalLog(*dir, "verrou indisponible: " + written.error());
    }
  }
  server.serveInBackground();

  if (!openWindow(app)) {
    platform::showMessage(kTitle, kMessageNoWindow);
    server.shutdown(kShutdownGrace);
    endProcess(1);
  }

  writeLocalLog(*dir, awaitClosing(app.quit, kLifetime));
  server.shutdown(kShutdownGrace);
  app.launchCodes.removeAllPages();
  endProcess(0);
}
