#pragma once
// The one application object, shared by every request handler.

#include <mutex>
#include <string>

#include "core/https_client.h"
#include "core/settings.h"
#include "diagnostics/probes.h"
#include "host/launch_codes.h"
#include "host/quit_channel.h"
#include "profile/history.h"
#include "profile/profile.h"
#include "security/quick_scan.h"

namespace talverine {

struct App {
  App(Settings settings, std::string dataDir, std::string token)
      : settings(std::move(settings)), dataDir(std::move(dataDir)), token(std::move(token)) {}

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
  std::chrono::milliseconds scanLimit = kQuickScanLimit;  // tests shorten it

  std::mutex mu;  // guards the profile and the history
  Profile profile;
  History history;
  std::mutex scanMu;  // guards the scan state; never held together with mu
  SecurityScanState scanState;
};

}  // namespace talverine
