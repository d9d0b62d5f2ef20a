#pragma once
// The update manifest published on the support site, and its fetching.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/https_client.h"
#include "core/settings.h"
#include "platform/expected.h"

namespace talverine {

struct UpdateInfo {
  std::string version;
  std::string url;  // passed on to the interface, never downloaded from
  std::string sha256;
  std::string notes;
};

/// The record as the program writes it: `notes` left out when empty.
nlohmann::ordered_json updateInfoJson(const UpdateInfo& info);

/// GETs the manifest with `client` and reads the first JSON value of the
/// first 65536 bytes of a status-200 answer. Logs nothing.
Expected<UpdateInfo> fetchUpdateInfo(const HttpsClient& client, const Settings& settings);

}  // namespace talverine
