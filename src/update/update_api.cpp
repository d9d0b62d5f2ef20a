/*
 * Serves the two update endpoints. The check handler fetches the manifest and compares its version
 * with kVersion. The install handler fetches the manifest again and compares the versions. It then
 * hands off to downloadVerifyAndLaunchUpdate. On success it schedules closeProgram on a detached
 * thread so that the reply leaves first. Failures answer ok:false with a reassuring message, and
 * only an install failure is logged with its cause.
 */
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

Reply handleUpdateCheck(const HttpsClient& client, const Settings& settings, const Request&) {
  const Expected<UpdateInfo> fetched = fetchUpdateInfo(client, settings);
  // Keys in sorted order, as for every free-form answer; `update` keeps its field order.
  nlohmann::ordered_json out;
  // A failed fetch gives available false and no `update` key, never an error reply.
  out["available"] = fetched && versionGreater(fetched->version, kVersion);
  out["current"] = kVersion;
  if (fetched) out["update"] = updateInfoJson(*fetched);
  return jsonReply(out);
}

Reply handleUpdateInstall(const HttpsClient& client, const Settings& settings, const std::string& dataDir,
                          std::function<void()> closeProgram, const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  const Expected<UpdateInfo> fetched = fetchUpdateInfo(client, settings);
  // The fetch error itself is not shown or logged; the user only learns that the check failed.
  if (!fetched) return jsonReply(nlohmann::json{{"ok", false}, {"message", kCheckFailed}});
  // An equal or older published version answers ok:true as already up to date, without downloading
  // anything.
  if (!versionGreater(fetched->version, kVersion)) {
    return jsonReply(nlohmann::json{{"ok", true}, {"message", kUpToDate}, {"current", kVersion}});
  }
  if (const Status launched = downloadVerifyAndLaunchUpdate(settings, dataDir, *fetched); !launched) {
    // The precise French cause goes only to the local log; the window gets the generic preparation
    // message.
    writeLocalLog(dataDir, "échec mise à jour: " + launched.error());
    return jsonReply(nlohmann::json{{"ok", false}, {"message", kPreparationFailed}});
  }
  // The reply is built before the closing thread starts, so it exists even if the program closes
  // soon after.
  Reply answer = jsonReply(nlohmann::json{{"ok", true}, {"message", kInstallerStarted}, {"version", fetched->version}});
  // The installer waits for this process to end.
  std::thread([closeProgram = std::move(closeProgram)] {
    std::this_thread::sleep_for(kQuitDelay);
    closeProgram();
  }).detach();
  return answer;
}

}  // namespace talverine
