/*
 * One HTTPS GET through libcurl on OpenSSL. Each call makes its own easy handle with redirects
 * off, trust set by setTrust, and header and body callbacks writing into a Hop. onHeaderLine
 * collects each response's Location, skips interim answers, and on the final head either marks a
 * redirect and stops, or hands the head to the reader; onBody passes each chunk on. A callback
 * returning 0 makes curl abort with an error code, which httpsGet does not record as a transfer
 * failure when it came from a redirect or from the reader stopping.
 */
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <strings.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/https_exchange.h"

namespace talverine::platform {
namespace {

constexpr std::string_view kClientUnavailable = "client HTTPS indisponible";

std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // Example: "  Location: /x \r\n" becomes "Location: /x".
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool isLocationHeader(std::string_view name) {
  // Header names are case-insensitive, so "LOCATION" and "location" both match; the size check
  // keeps strncasecmp within the view.
  return name.size() == 8 && ::strncasecmp(name.data(), "location", 8) == 0;
}

struct EasyFree {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using Easy = std::unique_ptr<CURL, EasyFree>;

// One request and its response; a redirect ends it as soon as its head is in,
// since its body is never read.
struct Hop : HttpsHop {
  // onHeaderLine needs the handle to read the status code; the reader is the caller's and lives
  // through the whole curl_easy_perform.
  CURL* curl = nullptr;
  const ResponseReader* reader = nullptr;
};

bool isRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto& hop = *static_cast<Hop*>(user);
  const size_t n = size * count;
  const std::string_view line = trimmed({data, n});
  if (line.starts_with("HTTP/")) {
    hop.location.clear();  // a new response begins (after an interim one)
    return n;
  }
  if (!line.empty()) {
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && isLocationHeader(trimmed(line.substr(0, colon)))) {
      hop.location = std::string(trimmed(line.substr(colon + 1)));
    }
    return n;
  }
  // The blank line: this response's head is complete.
  long status = 0;
  curl_easy_getinfo(hop.curl, CURLINFO_RESPONSE_CODE, &status);
  // A 1xx answer's blank line ends only that interim head; the location stays cleared until the
  // final response's headers arrive.
  if (status < 200) return n;  // an interim answer; the real one follows
  // A redirect status without a Location header is handed to the reader as an ordinary answer.
  if (isRedirectStatus(status) && !hop.location.empty()) {
    hop.redirect = true;
    return 0;
  }
  ResponseHead head;
  head.status = static_cast<int>(status);
  // Curl answers -1 when the server declared no length, which leaves declaredLength empty.
  curl_off_t length = -1;
  if (curl_easy_getinfo(hop.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
    head.declaredLength = static_cast<uint64_t>(length);
  }
  hop.outcome.headArrived = true;
  if (!hop.reader->head(head)) {
    hop.outcome.stopped = true;
    return 0;
  }
  return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& hop = *static_cast<Hop*>(user);
  const size_t n = size * count;
  if (!hop.reader->body({data, n})) {
    hop.outcome.stopped = true;
    return 0;
  }
  return n;
}

// Trust is the system's store as OpenSSL finds it, plus at most one authority
// named by the caller. Nothing here can loosen the verification itself.
CURLcode setTrust(CURL*, void* sslCtx, void* user) {
  auto* ctx = static_cast<SSL_CTX*>(sslCtx);
  const auto& extraCaFile = *static_cast<const std::string*>(user);
  // Loads the default verify locations into this context; if that or the extra PEM fails to load,
  // the handshake is refused with CURLE_SSL_CACERT_BADFILE.
  if (SSL_CTX_set_default_verify_paths(ctx) != 1) return CURLE_SSL_CACERT_BADFILE;
  if (!extraCaFile.empty() && X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), extraCaFile.c_str()) != 1) {
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

bool configure(CURL* h, const HttpsRequest& request, Hop& hop, char* errorBuffer) {
  // Every option code is gathered and all must be CURLE_OK. Peer and host checks are on; NOSIGNAL
  // keeps the time-out from relying on signals, as calls come from many threads.
  const CURLcode codes[] = {
      curl_easy_setopt(h, CURLOPT_URL, request.url.c_str()),
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L),
      curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.c_str()),
      curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"),
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L),
      curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L),
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count())),
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L),
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L),
      // The store comes from setTrust alone, so there is one source of trust.
      curl_easy_setopt(h, CURLOPT_CAINFO, static_cast<char*>(nullptr)),
      curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr)),
      curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, setTrust),
      curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &request.extraCaFile),
      curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeaderLine),
      curl_easy_setopt(h, CURLOPT_HEADERDATA, &hop),
      curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody),
      curl_easy_setopt(h, CURLOPT_WRITEDATA, &hop),
      curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer),
  };
  return std::all_of(std::begin(codes), std::end(codes), [](CURLcode c) { return c == CURLE_OK; });
}

}  // namespace

HttpsHop httpsGet(const HttpsRequest& request, const ResponseReader& reader) {
  static std::once_flag initialised;
  // Global initialisation runs once per process, before any easy handle is made.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Hop hop;
  hop.reader = &reader;
  Easy h(curl_easy_init());
  // Curl writes its message here during perform; an empty buffer means it left none and
  // curl_easy_strerror gives the text.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  hop.curl = h.get();
  if (!h || !configure(h.get(), request, hop, errorBuffer)) {
    hop.outcome.transfer = Error{std::string(kClientUnavailable)};
    return hop;
  }
  const CURLcode rc = curl_easy_perform(h.get());
  // A redirect or a stopped reader ends perform with an error code too, but the hop already
  // carries that outcome.
  if (rc != CURLE_OK && !hop.redirect && !hop.outcome.stopped) {
    hop.outcome.transfer = Error{errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(rc)};
  }
  return hop;
}

}  // namespace talverine::platform
