#pragma once
// `/api/diagnose`: the answer for one context key, shaped for the profile and
// recorded in the history.

#include "core/http.h"

namespace talverine {

class Probes;
struct ProfileStore;
struct Settings;

/// Any method; the key is the first value of the query key `key`, trimmed.
Reply handleDiagnose(ProfileStore& store, Probes& probes, const Settings& settings, const Request& req);

}  // namespace talverine
