#include "diagnostics/diagnose_api.h"

#include <mutex>
#include <string>

#include "advice/adapt_result.h"
#include "core/text.h"
#include "diagnostics/dispatcher.h"
#include "host/app.h"
#include "profile/history_api.h"

namespace talverine {

Reply handleDiagnose(App& app, const Request& req) {
  const std::string key(trimWhiteSpace(req.queryValue("key")));
  Profile profile;
  {
    // A copy, so that a measurement of several seconds never holds the lock.
    std::lock_guard lock(app.mu);
    profile = app.profile;
  }
  Result r = adaptResult(key, diagnose(key, profile, *app.probes, app.settings), profile);
  r.contextKey = key;
  addHistory(app, key, r.title);
  return jsonReply(toJson(r));
}

}  // namespace talverine
