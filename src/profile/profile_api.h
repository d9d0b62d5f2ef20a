#pragma once
// `/api/profile`: reads and replaces the user's profile.

#include "core/http.h"

namespace talverine {

struct ProfileStore;

/// GET answers the profile; POST replaces it whole (normalized, `onboarded`
/// set) and saves it; other methods are refused.
Reply handleProfile(ProfileStore& store, const Request& req);

}  // namespace talverine
