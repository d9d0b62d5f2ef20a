#include "desk/dashboard_api.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "desk/dashboard.h"
#include "host/app.h"

namespace talverine {

Reply handleDashboard(App& app, const Request& req) {
  if (req.method != "GET") return methodNotAllowed();
  Profile profile;
  {
    std::lock_guard lock(app.mu);
    profile = app.profile;
  }
  return jsonReply(toJson(dashboardSnapshot(*app.probes, app.settings, profile)));
}

}  // namespace talverine
