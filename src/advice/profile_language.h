#pragma once
// The one comparison drawn from the user's trade for a problem area.

#include <string>
#include <string_view>

namespace talverine {

/// The trade's label, " — " and its comparison for the context key (a leading
/// "guide-" is ignored), or empty when the trade is "none" or unknown or the
/// key has no comparison. Compares exactly; safe from any thread.
std::string analogyFor(std::string_view key, std::string_view analogy);

}  // namespace talverine
