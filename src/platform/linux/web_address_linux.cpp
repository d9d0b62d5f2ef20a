/*
 * Takes web addresses apart with libcurl's URL API. Each call makes a fresh CURLU handle, owned by
 * UrlHandle so that it is cleaned up on every return, and sets the text on it. partsOf then copies
 * the parts out, and part frees each string libcurl allocates once it has been copied.
 */
#include <curl/curl.h>

#include <memory>

#include "platform/web_address.h"

namespace talverine::platform {
namespace {

struct UrlHandleFree {
  void operator()(CURLU* h) const { curl_url_cleanup(h); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleFree>;

std::optional<std::string> part(CURLU* h, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(h, which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

std::optional<WebAddress> partsOf(CURLU* h) {
  WebAddress out;
  auto scheme = part(h, CURLUPART_SCHEME);
  auto host = part(h, CURLUPART_HOST);
  auto text = part(h, CURLUPART_URL);
  // The scheme, host and full text are required; a missing port becomes empty and a missing path
  // becomes "/".
  if (!scheme || !host || !text) return std::nullopt;
  out.scheme = std::move(*scheme);
  out.host = std::move(*host);
  out.port = part(h, CURLUPART_PORT).value_or("");
  out.path = part(h, CURLUPART_PATH).value_or("/");
  // Only whether a user name or password is present is kept, never their values.
  out.userInfo = part(h, CURLUPART_USER) || part(h, CURLUPART_PASSWORD);
  out.text = std::move(*text);
  return out;
}

}  // namespace

std::optional<WebAddress> parseWebAddress(const std::string& text) {
  UrlHandle h(curl_url());
  if (!h || curl_url_set(h.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  return partsOf(h.get());
}

std::optional<WebAddress> resolveWebAddress(const std::string& base, const std::string& reference) {
  UrlHandle h(curl_url());
  if (!h || curl_url_set(h.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return std::nullopt;
  // Setting an address on a handle that holds one resolves it relative to it.
  if (curl_url_set(h.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK) return std::nullopt;
  return partsOf(h.get());
}

}  // namespace talverine::platform
