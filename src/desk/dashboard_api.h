#pragma once
// `/api/dashboard`: the four cards, measured afresh.

#include "core/http.h"

namespace talverine {

struct App;

/// GET only; any other method 405. Never recorded in the history.
Reply handleDashboard(App& app, const Request& req);

}  // namespace talverine
