/*
 * Wraps libcurl's URL API. Each function parses into a handle that frees itself, then reads the
 * parts back one at a time.
 */
#include "core/url.h"

#include <curl/curl.h>

#include <memory>

namespace talverine {
namespace {

struct UrlHandleFree {
  void operator()(CURLU* h) const { curl_url_cleanup(h); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleFree>;

std::optional<std::string> part(CURLU* h, CURLUPart which, unsigned flags = 0) {
  char* value = nullptr;
  // Any part the handle cannot give, such as a port not written in the address, comes back as
  // nothing.
  if (curl_url_get(h, which, &value, flags) != CURLUE_OK) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

bool isWebScheme(CURLU* h) {
  const auto scheme = part(h, CURLUPART_SCHEME);
  return scheme && (*scheme == "https" || *scheme == "http");
}

}  // namespace

std::optional<Url> parseUrl(const std::string& text) {
  UrlHandle h(curl_url());
  if (!h || curl_url_set(h.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK || !isWebScheme(h.get())) {
    return std::nullopt;
  }
  Url url;
  url.scheme = *part(h.get(), CURLUPART_SCHEME);
  auto host = part(h.get(), CURLUPART_HOST);
  // An address whose host is empty is refused.
  if (!host || host->empty()) return std::nullopt;
  url.host = *host;
  url.port = part(h.get(), CURLUPART_PORT).value_or("");
  url.path = part(h.get(), CURLUPART_PATH).value_or("/");
  // Either a user name or a password marks the address as carrying user information.
  url.userInfo = part(h.get(), CURLUPART_USER) || part(h.get(), CURLUPART_PASSWORD);
  auto whole = part(h.get(), CURLUPART_URL);
  if (!whole) return std::nullopt;
  url.text = std::move(*whole);
  return url;
}

std::optional<std::string> resolveUrl(const std::string& base, const std::string& reference) {
  UrlHandle h(curl_url());
  if (!h || curl_url_set(h.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return std::nullopt;
  // Setting a URL on a handle that holds one resolves it relative to it.
  if (curl_url_set(h.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK || !isWebScheme(h.get())) {
    return std::nullopt;
  }
  return part(h.get(), CURLUPART_URL);
}

}  // namespace talverine
