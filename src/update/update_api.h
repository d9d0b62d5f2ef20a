#pragma once
// The update endpoints: whether a newer version is published, and its install.

#include "core/http.h"
#include "host/app.h"

namespace talverine {

/// `/api/update/check`, every method alike: `available`, `current` and, when
/// the manifest was read, `update`.
Reply handleUpdateCheck(App& app, const Request& req);
/// `/api/update/install`, POST only: checks the manifest again, then
/// downloads, verifies and starts the installer, answers, and asks the
/// program to close 900 ms later.
Reply handleUpdateInstall(App& app, const Request& req);

}  // namespace talverine
