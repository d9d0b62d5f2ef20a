#include "host/session_api.h"

#include <nlohmann/json.hpp>

#include "core/support_site.h"
#include "host/token.h"

namespace talverine {

Reply handleLaunch(App& app, const Request& req) {
  if (!tokenMatches(req.queryValue("token"), app.token)) return textReply(403, "Accès refusé");
  Reply r;
  r.status = 302;
  r.headers.emplace_back("Location", "/");
  r.headers.emplace_back("Set-Cookie", "mv_talverine=" + app.token + "; Path=/; Max-Age=3600; HttpOnly; SameSite=Strict");
  return r;
}

// The page builds the support hand-off address itself, so it learns the site
// (a build setting) here rather than holding a copy of its own.
Reply handleAbout(App& app, const Request&) {
  return jsonReply(
      nlohmann::json{{"name", kProductName}, {"version", kVersion}, {"supportSite", supportUrl(app.settings, "")}});
}

Reply handleQuit(App& app, const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  Reply r = jsonReply(nlohmann::json{{"ok", true}});
  app.quit.send();  // a second request finds a signal pending and adds none
  return r;
}

}  // namespace talverine
