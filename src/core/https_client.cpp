/*
 * Implements the outbound GET, following redirects one hop at a time under a single deadline. Each
 * loop pass hands the time still left to platform::httpsGet. An answer that is not a redirect is
 * returned as it is. A redirect is resolved against the current URL and checked against the
 * RedirectPolicy before the next pass. Every refusal comes back as an ExchangeOutcome carrying
 * only an error text.
 */
#include "core/https_client.h"

#include "core/text.h"
#include "core/url.h"

namespace talverine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kTimedOut = "délai dépassé";
constexpr std::string_view kBadRedirect = "redirection invalide";

bool redirectAllowed(const RedirectPolicy& policy, const std::string& target) {
  // An empty host lets any target through. Otherwise a target that does not parse is refused as
  // well.
  if (policy.onlyHttpsHost.empty()) return true;
  const auto url = parseUrl(target);
  return url && url->scheme == "https" && equalsIgnoreCase(url->host, policy.onlyHttpsHost);
}

ExchangeOutcome failure(std::string_view error) {
  ExchangeOutcome out;
  out.transfer = Error{std::string(error)};
  return out;
}

}  // namespace

HttpsClient::HttpsClient(HttpsClientOptions options) : options_(std::move(options)) {}

HttpsClient HttpsClient::shared(const Settings& settings) {
  return HttpsClient({std::chrono::seconds(7), RedirectPolicy{3, {}}, settings.extraCaFile});
}

ExchangeOutcome HttpsClient::get(const std::string& url, const ResponseReader& reader) const {
  const auto deadline = Clock::now() + options_.timeout;
  std::string current = url;
  for (int followed = 0;; ++followed) {
    // The time left is recomputed on each hop, so slow earlier hops shorten later ones; at zero
    // the client stops before dialling.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return failure(kTimedOut);
    const platform::HttpsHop hop =
        platform::httpsGet({current, std::string(kUserAgent), left, options_.extraCaFile}, reader);
    if (!hop.redirect) return hop.outcome;
    // `followed` counts the hops already taken, so with maxFollowed at 3 the fourth redirect is
    // refused.
    if (followed >= options_.redirects.maxFollowed) return failure(kTooManyRedirects);
    // A relative Location is resolved against the URL just fetched.
    const auto target = resolveUrl(current, hop.location);
    if (!target) return failure(kBadRedirect);
    if (!redirectAllowed(options_.redirects, *target)) return failure(kRedirectOffSite);
    current = *target;
  }
}

}  // namespace talverine
