#include "host/router.h"
#include "host/session_api.h"
#include "host/static_files.h"
#include "security/security_scan_api.h"

namespace talverine {

// Registered in this order; a path matches only exactly.
Router appRouter() {
  return Router(
      {
          {"/launch", false, 0, handleLaunch},
          {"/api/security/scan", true, 0, handleSecurityScan},
          {"/api/quit", true, 0, handleQuit},
          {"/api/about", true, 0, handleAbout},
      },
      Route{"/", true, 0, handleStaticFile});
}

}  // namespace talverine
