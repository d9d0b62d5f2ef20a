#pragma once
// `/api/analyze`: the triage of a pasted message, adapted to the profile.

#include "core/http.h"
#include "host/app.h"

namespace talverine {

inline constexpr size_t kAnalyzeBodyLimit = 131072;

/// The pasted text is searched and forgotten: only the answer's title goes to
/// the history.
Reply handleAnalyze(App& app, const Request& req);

}  // namespace talverine
