#pragma once
// The home screen's four cards (speed, space, Internet, protection) and the
// headline that counts the points needing attention; measured afresh on every
// call, nothing recorded.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/probes.h"
#include "core/profile.h"
#include "core/settings.h"

namespace talverine {

struct DashboardItem {
  std::string key;  // the context key the card opens
  std::string icon;
  std::string title;
  std::string status;  // "good", "check" or "bad"
  std::string summary;
  bool operator==(const DashboardItem&) const = default;
};

struct DashboardSnapshot {
  std::string headline;
  std::string summary;
  std::vector<DashboardItem> items;  // always slow, storage, internet, virus
};

/// Reads the memory, the disk, the network and the protection, one after the
/// other; a reading that fails becomes its card's cautious line. Only the
/// profile's `digitalEase` plays a part.
DashboardSnapshot dashboardSnapshot(Probes& probes, const Settings& settings, const Profile& profile);

/// Keys in field order, none left out.
nlohmann::ordered_json toJson(const DashboardSnapshot& snapshot);

}  // namespace talverine
