#include "host/session_api.h"

#include "core/support_site.h"
#include "host/router.h"

namespace talverine {

// The address handed to the browser carries a one-use code, never the
// session token; a code already spent, or never issued, opens nothing.
Reply handleLaunch(App& app, const Request& req) {
  if (!app.launchCodes.redeem(req.queryValue("token"))) return textReply(403, "Accès refusé");
  Reply r;
  r.status = 302;
  r.headers.emplace_back("Location", "/");
  r.headers.emplace_back("Set-Cookie", sessionCookie(app));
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
