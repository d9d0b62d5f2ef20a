#pragma once
// The outbound HTTPS client. Every exchange verifies the peer against the
// system's certificate store (platform/https_exchange.h); redirects are followed here, one hop at a time,
// so that each target is judged before it is dialled; the time-out covers the
// whole exchange, every hop and the body included; the body is handed over as
// it arrives, so a caller can stop it at its own limit.

#include <chrono>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/https_exchange.h"

namespace talverine {

inline constexpr std::string_view kTooManyRedirects = "trop de redirections";
inline constexpr std::string_view kRedirectOffSite = "redirection hors Morvelan refusée";

struct RedirectPolicy {
  int maxFollowed = 3;        // one more is refused with kTooManyRedirects
  std::string onlyHttpsHost;  // when set, a target must be https on this host
                              // (letter case aside, any port), else kRedirectOffSite
};

struct HttpsClientOptions {
  std::chrono::milliseconds timeout{0};  // for the whole exchange
  RedirectPolicy redirects;
  std::string extraCaFile;  // one more trusted authority, on top of the system's
};

using platform::ExchangeOutcome;
using platform::ResponseHead;
using platform::ResponseReader;

class HttpsClient {
 public:
  explicit HttpsClient(HttpsClientOptions options);

  /// The one client the application shares: 7 seconds, at most 3 redirects.
  static HttpsClient shared(const Settings& settings);

  /// GETs `url` with the product's User-Agent. Safe to call from many
  /// threads at once: every call has its own connection.
  [[nodiscard]] ExchangeOutcome get(const std::string& url, const ResponseReader& reader) const;

 private:
  HttpsClientOptions options_;
};

}  // namespace talverine
