#pragma once
// `/api/analyze`: the triage of a pasted message, adapted to the profile.

#include "core/http.h"
#include "core/settings.h"

namespace talverine {

struct ProfileStore;

inline constexpr size_t kAnalyzeBodyLimit = 131072;

/// The pasted text is searched and forgotten: only the answer's title goes to
/// the history.
Reply handleAnalyze(ProfileStore& store, const Settings& settings, const Request& req);

}  // namespace talverine
