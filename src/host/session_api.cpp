#include "host/session_api.h"

#include <nlohmann/json.hpp>

#include "core/support_site.h"
#include "host/router.h"

namespace talverine {

// The address handed to the browser carries a one-use code, never the
// session token; a code already spent, or never issued, opens nothing.
//
// The answer is a page that goes on to "/" rather than a redirect: a browser
// that reached us from the forwarding page on disk counts the whole redirect
// chain as coming from another site and would not send the SameSite=Strict
// cookie with "/"; a step taken from this page of ours comes from our site.
Reply handleLaunch(App& app, const Request& req) {
  if (!app.launchCodes.redeem(req.queryValue("token"))) return textReply(403, "Accès refusé");
  Reply r{200,
          "text/html; charset=utf-8",
          "<!doctype html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
          "<meta http-equiv=\"refresh\" content=\"0; url=/\"><title>Morvelan Talverine</title></head>"
          "<body></body></html>\n",
          {}};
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
