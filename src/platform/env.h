#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talverine::platform {

/// The value of an environment variable, or nothing when it is unset.
std::optional<std::string> envVar(std::string_view name);
/// The value of an environment variable, empty when unset.
std::string envOrEmpty(std::string_view name);
/// The user's home folder as the system knows it (empty when unknown).
std::string userHome();

}  // namespace talverine::platform
