// Start-up and shutdown of Morvelan Talverine: the data folder, the log, the
// token, the App, the loopback server, the window; then wait for a closing
// request or the 8-hour limit, and close.

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/local_log.h"
#include "core/probes.h"
#include "core/settings.h"
#include "host/app.h"
#include "host/closing.h"
#include "host/http_server.h"
#include "host/token.h"
#include "host/window.h"
#include "platform/data_dir.h"
#include "platform/files.h"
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

// Background tasks (a scan, an update hand-over) are not told: the process ends.
[[noreturn]] void endProcess(int code) { std::_Exit(code); }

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

  App app(Settings::fromBuild(), *dir, randomToken(32));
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
  server.serveInBackground();

  const std::string launchUrl = "http://" + server.address() + "/launch?token=" + app.token;
  if (const Status window = launchAppWindow(launchUrl); !window) {
    writeLocalLog(*dir, "fenêtre Edge indisponible: " + window.error());
    if (const Status opened = platform::shellOpen(launchUrl); !opened) {
      writeLocalLog(*dir, "navigateur indisponible: " + opened.error());
      platform::showMessage(kTitle, kMessageNoWindow);
      server.shutdown(kShutdownGrace);
      endProcess(1);
    }
  }

  writeLocalLog(*dir, awaitClosing(app.quit, kLifetime));
  server.shutdown(kShutdownGrace);
  endProcess(0);
}
