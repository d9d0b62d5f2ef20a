#pragma once

#include <string>
#include <string_view>

namespace talverine {

inline constexpr std::string_view kEdgeNotFound = "Microsoft Edge introuvable";

/// Opens the application window on `url`: the three Edge places first, then
/// the platform's other application-mode browsers. Empty on success, else
/// kEdgeNotFound.
std::string launchAppWindow(const std::string& url);

}  // namespace talverine
