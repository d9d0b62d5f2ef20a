#pragma once
// The history held by App: `/api/history` and the recording of each answer.

#include <string>

#include "core/http.h"

namespace talverine {

struct App;

/// Any method: the history as a JSON array oldest first (null when there
/// never was one), after cutting the list itself to its newest entries.
Reply handleHistory(App& app, const Request& req);

/// Records what was asked (`key`) and the title of the answer sent, now, and
/// rewrites history.json; a failed write only loses the entry at exit.
void addHistory(App& app, const std::string& key, const std::string& result);

}  // namespace talverine
