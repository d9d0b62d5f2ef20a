#pragma once

#include <string>
#include <string_view>

#include "platform/expected.h"

namespace talverine {

inline constexpr std::string_view kEdgeNotFound = "Microsoft Edge introuvable";

/// Opens the application window on `url`: the three Edge places first, then
/// the platform's other application-mode browsers; fails with kEdgeNotFound.
Status launchAppWindow(const std::string& url);

}  // namespace talverine
