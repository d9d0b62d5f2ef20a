#include "advice/analyze_api.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "advice/adapt_result.h"
#include "advice/message_triage.h"
#include "core/json_body.h"
#include "profile/history_api.h"

namespace talverine {

Reply handleAnalyze(App& app, const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  const auto body = readJsonBody(req);
  std::string text;
  if (!body || !JsonFields(*body).text("text", text).ok()) return invalidData();

  Profile profile;
  {
    std::lock_guard lock(app.mu);
    profile = app.profile;
  }
  Result r = adaptResult("analyse", analyzeText(triageInput(text), app.settings), profile);
  r.contextKey = "message";
  addHistory(app, "analyse", r.title);
  return jsonReply(toJson(r));
}

}  // namespace talverine
