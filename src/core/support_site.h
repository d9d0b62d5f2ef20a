#pragma once
// Addresses on the support site: https on its one host.

#include <string>
#include <string_view>

#include "core/settings.h"

namespace talverine {

/// "https://<host>" followed by `pathAndQuery` (which starts with '/').
std::string supportUrl(const Settings& settings, std::string_view pathAndQuery);

inline constexpr std::string_view kManifestPath = "/downloads/morvelan-talverine-version.json";

}  // namespace talverine
