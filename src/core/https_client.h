#pragma once
// The outbound HTTPS client. Every exchange verifies the peer against the
// system's certificate store; redirects are followed here, one hop at a time,
// so that each target is judged before it is dialled; the time-out covers the
// whole exchange, every hop and the body included; the body is handed over as
// it arrives, so a caller can stop it at its own limit.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"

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

struct ResponseHead {
  int status = 0;
  std::optional<uint64_t> declaredLength;  // nothing when the server gave none
};

/// What a caller does with the final response as it arrives. Returning false
/// from either stops the exchange at that point.
struct ResponseReader {
  std::function<bool(const ResponseHead&)> head;
  std::function<bool(std::string_view)> body;
};

struct ExchangeOutcome {
  bool headArrived = false;  // the reader was given the final response's head
  bool stopped = false;      // the reader stopped the exchange
  std::string error;         // a transport failure, a time-out or a refused redirect
};

class HttpsClient {
 public:
  explicit HttpsClient(HttpsClientOptions options);

  /// The one client the application shares: 7 seconds, at most 3 redirects.
  static HttpsClient shared(const Settings& settings);

  /// GETs `url` with the product's User-Agent. Safe to call from many
  /// threads at once: every call has its own connection.
  ExchangeOutcome get(const std::string& url, const ResponseReader& reader) const;

 private:
  HttpsClientOptions options_;
};

}  // namespace talverine
