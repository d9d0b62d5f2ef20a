/*
 * Serves the dashboard for GET only, measuring a fresh snapshot with the store's current profile
 * and returning it as JSON.
 */
#include "desk/dashboard_api.h"

#include <nlohmann/json.hpp>

#include "desk/dashboard.h"
#include "profile/profile_store.h"

namespace talverine {

Reply handleDashboard(ProfileStore& store, Probes& probes, const Settings& settings, const Request& req) {
  if (req.method != "GET") return methodNotAllowed();
  return jsonReply(toJson(dashboardSnapshot(probes, settings, store.currentProfile())));
}

}  // namespace talverine
