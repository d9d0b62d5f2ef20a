#pragma once
// The update endpoints: whether a newer version is published, and its install.

#include <functional>
#include <string>

#include "core/http.h"
#include "core/https_client.h"
#include "core/settings.h"

namespace talverine {

/// `/api/update/check`, every method alike: `available`, `current` and, when
/// the manifest was read, `update`.
Reply handleUpdateCheck(const HttpsClient& client, const Settings& settings, const Request& req);
/// `/api/update/install`, POST only: checks the manifest again, then
/// downloads, verifies and starts the installer, answers, and asks the
/// program to close (`closeProgram`) 900 ms later.
Reply handleUpdateInstall(const HttpsClient& client, const Settings& settings, const std::string& dataDir,
                          std::function<void()> closeProgram, const Request& req);

}  // namespace talverine
