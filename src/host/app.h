#pragma once
// The one application object: what start-up builds and the route table hands,
// piece by piece, to the handlers. Only host/ and main.cpp see it.

#include <memory>
#include <string>

#include "core/https_client.h"
#include "core/probes.h"
#include "core/settings.h"
#include "host/launch_codes.h"
#include "host/quit_channel.h"
#include "profile/profile_store.h"
#include "security/quick_scan.h"

namespace talverine {

struct App {
  App(Settings settings, std::string dataDir, std::string token)
      : settings(std::move(settings)),
        dataDir(std::move(dataDir)),
        token(std::move(token)),
        store(this->dataDir),
        scan(this->dataDir) {}

  // Set before the server starts, only read afterwards.
  const Settings settings;
  const std::string dataDir;
  const std::string token;
  QuitChannel quit;
  // Set once the listener is bound, before the server serves.
  std::string address;      // "127.0.0.1:<port>"
  std::string instanceKey;  // what a second start of this user presents; see single_instance.h
  LaunchCodes launchCodes;  // one-use codes of the launch addresses handed to browsers
  // Outbound requests to the support site.
  const HttpsClient httpClient{HttpsClient::shared(settings)};
  std::shared_ptr<Probes> probes;  // how diagnoses read the machine

  ProfileStore store;  // the profile and the history, under their lock
  SecurityScan scan;   // the quick scan, under its own lock
};

}  // namespace talverine
