#include "desk/actions.h"

#include <curl/curl.h>

#include <memory>

#include "core/text.h"

namespace talverine {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct PartDeleter {
  void operator()(char* p) const { curl_free(p); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// One part of a parsed address; nothing when the address does not have it.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* raw = nullptr;
  if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || !raw) return std::nullopt;
  std::unique_ptr<char, PartDeleter> owned(raw);
  return std::string(raw);
}

}  // namespace

ServerAction serverActionFor(std::string_view kind) {
  if (kind == "url") return ServerAction::openSupportPage;
  if (kind == "explorer" || kind == "settings") return ServerAction::stayInside;
  return ServerAction::refused;
}

std::optional<std::string> supportPageAddress(std::string_view value, const Settings& settings) {
  if (value.empty()) return std::nullopt;
  UrlHandle url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(value).c_str(), 0) != CURLUE_OK) return std::nullopt;
  if (part(url.get(), CURLUPART_SCHEME) != "https") return std::nullopt;
  const auto host = part(url.get(), CURLUPART_HOST);
  if (!host || !equalsIgnoreCase(*host, settings.supportHost)) return std::nullopt;
  // Browsers read "https://other\@host/" as an address on "other": no support
  // page carries user information, so an address that does is refused.
  if (part(url.get(), CURLUPART_USER) || part(url.get(), CURLUPART_PASSWORD)) return std::nullopt;
  if (const auto port = part(url.get(), CURLUPART_PORT)) {
    if (*port != "443" && *port != std::to_string(settings.supportPort)) return std::nullopt;
  }
  return part(url.get(), CURLUPART_URL);
}

}  // namespace talverine
