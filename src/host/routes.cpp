#include "advice/analyze_api.h"
#include "desk/action_api.h"
#include "desk/dashboard_api.h"
#include "desk/file_search_api.h"
#include "diagnostics/diagnose_api.h"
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
  return Router(
      {
          {"/launch", false, 0, handleLaunch},
          {"/api/profile", true, 65536, handleProfile},
          {"/api/history", true, 0, handleHistory},
          {"/api/files/search", true, kFileSearchBodyLimit, handleFileSearch},
          {"/api/files/open", true, kFileOpenBodyLimit, handleFileOpen},
          {"/api/diagnose", true, 0, handleDiagnose},
          {"/api/security/scan", true, 0, handleSecurityScan},
          {"/api/analyze", true, kAnalyzeBodyLimit, handleAnalyze},
          {"/api/dashboard", true, 0, handleDashboard},
          {"/api/action", true, kActionBodyLimit, handleAction},
          {"/api/speak", true, kSpeakBodyLimit, handleSpeak},
          {"/api/update/check", true, 0, handleUpdateCheck},
          {"/api/update/install", true, 0, handleUpdateInstall},
          {"/api/quit", true, 0, handleQuit},
          {"/api/about", true, 0, handleAbout},
          // A second start of the same user; it proves itself with the lock's key.
          {std::string(kReopenPath), false, 0, handleReopen},
      },
      Route{"/", true, 0, handleStaticFile});
}

}  // namespace talverine
