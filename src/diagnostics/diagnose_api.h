#pragma once
// `/api/diagnose`: the answer for one context key, shaped for the profile and
// recorded in the history.

#include "core/http.h"

namespace talverine {

struct App;

/// Any method; the key is the first value of the query key `key`, trimmed.
Reply handleDiagnose(App& app, const Request& req);

}  // namespace talverine
