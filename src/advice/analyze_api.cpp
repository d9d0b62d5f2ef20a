/*
 * Serves the message check. A POST body must hold a text field, which is cut to the triage limit,
 * triaged, adapted under the key "analyse" and labelled "message"; only the answer's title is
 * recorded in history.
 */
#include "advice/analyze_api.h"

#include <nlohmann/json.hpp>

#include "advice/adapt_result.h"
#include "advice/message_triage.h"
#include "core/json_body.h"
#include "profile/history.h"
#include "profile/profile_store.h"

namespace talverine {

Reply handleAnalyze(ProfileStore& store, const Settings& settings, const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  const auto body = readJsonBody(req);
  std::string text;
  if (!body || !JsonFields(*body).text("text", text).ok()) return invalidData();

  const Profile profile = store.currentProfile();
  Result r = adaptResult("analyse", analyzeText(triageInput(text), settings), profile);
  r.contextKey = "message";
  addHistory(store, "analyse", r.title);
  return jsonReply(toJson(r));
}

}  // namespace talverine
