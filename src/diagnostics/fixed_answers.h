#pragma once
// The answers written in advance for the context keys that need no
// measurement, each with its buttons.

#include <optional>
#include <string_view>

#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// A fresh copy of the fixed answer of `key` (exact, case-sensitive) with its
/// actions, support-site links included; nothing for any other key.
std::optional<Result> fixedAnswer(std::string_view key, const Settings& settings);

}  // namespace talverine
