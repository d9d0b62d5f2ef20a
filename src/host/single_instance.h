#pragma once
// One program per user. The running program holds talverine.lock in the data
// folder (platform/instance_lock.h) and writes in it how to reach it: its
// loopback address and a random key made afresh at each start. A second start
// of the same user reads both and asks the running program to open its window
// again on a fresh one-use launch, then ends.
//
// The request is a POST to /reopen carrying the key in X-Morvelan-Instance.
// The key is the proof: the lock, like the folder it is in, is owner-only, so
// no other account can read it, and a web page can neither read it nor send
// that header to us (a cross-site request with it needs a preflight that we
// never grant). The key is not the session token and opens no session.

#include <chrono>
#include <string>
#include <string_view>

#include "core/http.h"
#include "host/app.h"
#include "platform/expected.h"

namespace talverine {

inline constexpr std::string_view kInstanceLockName = "talverine.lock";
inline constexpr std::string_view kReopenPath = "/reopen";

/// What the running program writes into its lock.
std::string instanceLockContent(const std::string& address, const std::string& key);

/// Asks the program holding the lock in `dataDir` to open its window again.
/// A program still starting may not have written its lock yet, or not be
/// serving yet: the request is tried again until `patience` has passed.
/// Once it answers: whether it opened its window; else why it was unreachable.
[[nodiscard]] Expected<bool> askRunningProgramToReopen(const std::string& dataDir, std::chrono::milliseconds patience);

/// `/reopen`: a second start's request, outside the session gate.
Reply handleReopen(App& app, const Request& req);

}  // namespace talverine
