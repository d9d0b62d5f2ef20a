#pragma once
// The profile's JSON form and its file, profile.json in the data folder.

#include <mutex>
#include <optional>
#include <string>

#include "core/json_body.h"
#include "core/profile.h"
#include "profile/history.h"

namespace talverine {

/// The profile and the history of this session, under one lock, beside the
/// data folder that holds their files.
struct ProfileStore {
  explicit ProfileStore(std::string dataDir) : dataDir(std::move(dataDir)) {}

  const std::string dataDir;
  std::mutex mu;  // guards the profile and the history
  Profile profile;
  History history;

  /// A copy taken under the lock, so that a measurement of several seconds
  /// never holds it.
  Profile currentProfile();
};

/// Every key, in field order.
nlohmann::ordered_json toJson(const Profile& p);

/// Decodes a JSON object (or null) into an empty profile: missing keys give
/// empty text or false, unknown keys are ignored, member names match in any
/// letter case. Nothing when any value has the wrong type or the value is
/// not an object. The result is not normalized.
std::optional<Profile> profileFromJson(const JsonValue& value);

std::string profilePath(const std::string& dataDir);

/// The profile of the file, normalized, with its switches as read; the
/// defaults when the file is missing, unreadable or not wholly a profile.
Profile loadProfile(const std::string& dataDir);

/// Replaces profile.json whole.
Status saveProfile(const std::string& dataDir, const Profile& p);

}  // namespace talverine
