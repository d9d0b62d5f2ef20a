#include "core/url.h"

namespace talverine {
namespace {

bool isWebAddress(const Url& url) {
  return (url.scheme == "https" || url.scheme == "http") && !url.host.empty();
}

}  // namespace

std::optional<Url> parseUrl(const std::string& text) {
  auto url = platform::parseWebAddress(text);
  if (!url || !isWebAddress(*url)) return std::nullopt;
  return url;
}

std::optional<std::string> resolveUrl(const std::string& base, const std::string& reference) {
  auto url = platform::resolveWebAddress(base, reference);
  if (!url || !isWebAddress(*url)) return std::nullopt;
  return std::move(url->text);
}

}  // namespace talverine
