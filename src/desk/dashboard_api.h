#pragma once
// `/api/dashboard`: the four cards, measured afresh.

#include "core/http.h"

namespace talverine {

class Probes;
struct ProfileStore;
struct Settings;

/// GET only; any other method 405. Never recorded in the history.
Reply handleDashboard(ProfileStore& store, Probes& probes, const Settings& settings, const Request& req);

}  // namespace talverine
