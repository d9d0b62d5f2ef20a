#include "desk/actions.h"

#include "core/text.h"
#include "core/url.h"

namespace talverine {

ServerAction serverActionFor(std::string_view kind) {
  if (kind == "url") return ServerAction::openSupportPage;
  if (kind == "explorer" || kind == "settings") return ServerAction::stayInside;
  return ServerAction::refused;
}

std::optional<std::string> supportPageAddress(std::string_view value, const Settings& settings) {
  if (value.empty()) return std::nullopt;
  const auto url = parseUrl(std::string(value));
  if (!url || url->scheme != "https" || !equalsIgnoreCase(url->host, settings.supportHost)) return std::nullopt;
  // Browsers read "https://other\@host/" as an address on "other": no support
  // page carries user information, so an address that does is refused.
  if (url->userInfo) return std::nullopt;
  if (!url->port.empty() && url->port != "443" && url->port != std::to_string(settings.supportPort)) {
    return std::nullopt;
  }
  return url->text;
}

}  // namespace talverine
