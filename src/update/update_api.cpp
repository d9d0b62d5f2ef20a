#include "update/update_api.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/local_log.h"
#include "update/update_info.h"
#include "update/update_install.h"
#include "update/version.h"

namespace talverine {
namespace {

constexpr std::string_view kCheckFailed =
    "Je n’ai pas pu vérifier la mise à jour. Votre version actuelle continue de fonctionner.";
constexpr std::string_view kUpToDate = "Morvelan Talverine est déjà à jour.";
constexpr std::string_view kPreparationFailed = "La mise à jour n’a pas pu être préparée. Rien n’a été modifié.";
constexpr std::string_view kInstallerStarted =
    "La mise à jour a été vérifiée. Morvelan Talverine va se fermer puis se rouvrir à jour.";

// Long enough for the answer to reach the window before the program closes.
constexpr auto kQuitDelay = std::chrono::milliseconds(900);

}  // namespace

Reply handleUpdateCheck(App& app, const Request&) {
  const ManifestFetch fetched = fetchUpdateInfo(app.httpClient, app.settings);
  // Keys in sorted order, as for every free-form answer; `update` keeps its field order.
  nlohmann::ordered_json out;
  out["available"] = fetched.error.empty() && versionGreater(fetched.info.version, kVersion);
  out["current"] = kVersion;
  if (fetched.error.empty()) out["update"] = updateInfoJson(fetched.info);
  return jsonReply(out);
}

Reply handleUpdateInstall(App& app, const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  const ManifestFetch fetched = fetchUpdateInfo(app.httpClient, app.settings);
  if (!fetched.error.empty()) return jsonReply(nlohmann::json{{"ok", false}, {"message", kCheckFailed}});
  if (!versionGreater(fetched.info.version, kVersion)) {
    return jsonReply(nlohmann::json{{"ok", true}, {"message", kUpToDate}, {"current", kVersion}});
  }
  if (const std::string error = downloadVerifyAndLaunchUpdate(app.settings, app.dataDir, fetched.info);
      !error.empty()) {
    writeLocalLog(app.dataDir, "échec mise à jour: " + error);
    return jsonReply(nlohmann::json{{"ok", false}, {"message", kPreparationFailed}});
  }
  Reply answer =
      jsonReply(nlohmann::json{{"ok", true}, {"message", kInstallerStarted}, {"version", fetched.info.version}});
  // The installer waits for this process to end. App lives as long as the
  // process; the main task ends it once the signal arrives.
  std::thread([&quit = app.quit] {
    std::this_thread::sleep_for(kQuitDelay);
    quit.send();
  }).detach();
  return answer;
}

}  // namespace talverine
