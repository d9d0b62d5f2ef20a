#pragma once
// Context keys as the adaptation reads them.

#include <string_view>

namespace talverine {

/// The key without a leading "guide-": a guide gets the comparison, the steps
/// and the re-check button of the problem area it explains.
std::string_view baseKey(std::string_view key);

}  // namespace talverine
