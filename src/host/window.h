#pragma once

#include <string>
#include <string_view>

#include "platform/expected.h"

namespace talverine {

inline constexpr std::string_view kEdgeNotFound = "Microsoft Edge introuvable";

/// Opens the application window on `url`: the three Edge places first, then
/// the platform's other application-mode browsers. A browser that ends with a
/// failure within its first second did not open the window: the log in
/// `dataDir` says which and why, and the next candidate is tried. Fails with
/// kEdgeNotFound.
Status launchAppWindow(const std::string& url, const std::string& dataDir);

}  // namespace talverine
