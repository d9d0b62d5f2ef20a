#pragma once
// The launch step, the about answer and the closing request.

#include "core/http.h"
#include "host/app.h"

namespace talverine {

/// `/launch`: turns the one-use code of a launch address into the session cookie.
Reply handleLaunch(App& app, const Request& req);
/// `/api/about`: the product's name and version.
Reply handleAbout(App& app, const Request& req);
/// `/api/quit`: answers, then asks the main task to close.
Reply handleQuit(App& app, const Request& req);

}  // namespace talverine
