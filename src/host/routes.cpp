/*
 * Builds the application's route table: each exact path with whether it is gated, how many body
 * bytes its handler may read, and its handler, with the static file server behind "/" for every
 * other path.
 */
#include "advice/analyze_api.h"
#include "desk/action_api.h"
#include "desk/dashboard_api.h"
#include "desk/file_search_api.h"
#include "diagnostics/diagnose_api.h"
#include "host/app.h"
#include "host/router.h"
#include "host/session_api.h"
#include "host/single_instance.h"
#include "host/static_files.h"
#include "profile/history_api.h"
#include "profile/profile_api.h"
#include "security/security_scan_api.h"
#include "update/update_api.h"

namespace talverine {

// Registered in this order; a path matches only exactly.
Router appRouter() {
  // Only /launch and /reopen are ungated: the first is how a window gets its cookie, and the
  // second comes with no cookie and checks the instance key itself. A bodyLimit of 0, as on
  // /api/history or /api/quit, gives the handler no body; the other limits come from each
  // handler's module. The lambdas pass each handler only the parts of App it uses.
  return Router(
      {
          {"/launch", false, 0, handleLaunch},
          {"/api/profile", true, 65536, [](App& a, const Request& r) { return handleProfile(a.store, r); }},
          {"/api/history", true, 0, [](App& a, const Request& r) { return handleHistory(a.store, r); }},
          {"/api/files/search", true, kFileSearchBodyLimit, [](App&, const Request& r) { return handleFileSearch(r); }},
          {"/api/files/open", true, kFileOpenBodyLimit, [](App&, const Request& r) { return handleFileOpen(r); }},
          {"/api/diagnose", true, 0,
           [](App& a, const Request& r) { return handleDiagnose(a.store, *a.probes, a.settings, r); }},
          {"/api/security/scan", true, 0, [](App& a, const Request& r) { return handleSecurityScan(a.scan, r); }},
          {"/api/analyze", true, kAnalyzeBodyLimit,
           [](App& a, const Request& r) { return handleAnalyze(a.store, a.settings, r); }},
          {"/api/dashboard", true, 0,
           [](App& a, const Request& r) { return handleDashboard(a.store, *a.probes, a.settings, r); }},
          {"/api/action", true, kActionBodyLimit, [](App& a, const Request& r) { return handleAction(a.settings, r); }},
          {"/api/speak", true, kSpeakBodyLimit, [](App&, const Request& r) { return handleSpeak(r); }},
          {"/api/update/check", true, 0,
           [](App& a, const Request& r) { return handleUpdateCheck(a.httpClient, a.settings, r); }},
          {"/api/update/install", true, 0,
           [](App& a, const Request& r) {
             // The installer receives a callback that sends a closing signal on app.quit, the same
             // channel /api/quit uses, so the two together leave one pending signal.
             return handleUpdateInstall(
                 a.httpClient, a.settings, a.dataDir, [&a] { a.quit.send(); }, r);
           }},
          {"/api/quit", true, 0, handleQuit},
          {"/api/about", true, 0, handleAbout},
          // A second start of the same user; it proves itself with the lock's key.
          {std::string(kReopenPath), false, 0, handleReopen},
      },
      Route{"/", true, 0, handleStaticFile});
}

}  // namespace talverine
