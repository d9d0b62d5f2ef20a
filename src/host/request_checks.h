#pragma once
// Requests the server refuses before any route sees them: framing that could
// be read two ways, and bytes no address of ours can hold.

#include <optional>

#include "core/http.h"

namespace talverine {

/// Most headers a request may carry; browsers send a few dozen.
inline constexpr size_t kMaxHeaderCount = 100;

/// A 400 refusal for a malformed request, or nothing.
std::optional<Reply> malformedRefusal(const Request& req);

}  // namespace talverine
