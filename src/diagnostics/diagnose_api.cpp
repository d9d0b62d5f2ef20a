/*
 * Serves one diagnosis from the trimmed key and the current profile. The result of diagnose is
 * passed through adaptResult for that profile, stamped with the key, and recorded with its title
 * in the history before the reply goes out.
 */
#include "diagnostics/diagnose_api.h"

#include <nlohmann/json.hpp>
#include <string>

#include "advice/adapt_result.h"
#include "core/text.h"
#include "diagnostics/dispatcher.h"
#include "profile/history.h"
#include "profile/profile_store.h"

namespace talverine {

Reply handleDiagnose(ProfileStore& store, Probes& probes, const Settings& settings, const Request& req) {
  const std::string key(trimWhiteSpace(req.queryValue("key")));
  const Profile profile = store.currentProfile();
  Result r = adaptResult(key, diagnose(key, profile, probes, settings), profile);
  r.contextKey = key;
  addHistory(store, key, r.title);
  return jsonReply(toJson(r));
}

}  // namespace talverine
