#pragma once
// `/api/history`: the history of the session.

#include "core/http.h"

namespace talverine {

struct ProfileStore;

/// Any method: the history as a JSON array oldest first (null when there
/// never was one), after cutting the list itself to its newest entries.
Reply handleHistory(ProfileStore& store, const Request& req);

}  // namespace talverine
