/*
 * Splits a host name into dot-separated labels counted from the right. publicSuffix takes the last
 * label when isTopLevelDomain accepts it, or the last two when they are listed in
 * kSharedSecondLevels. registrableDomain then adds one more label in front. Dotted IPv4 addresses
 * skip all of this and come back unchanged.
 */
#include "advice/registrable_domain.h"

#include <algorithm>

#include "advice/top_level_domains.h"

namespace talverine {
namespace {

// Second levels under which many owners register, sorted: those of France and
// of the countries whose sites French users meet most, and the hosting
// services that give anyone a sub-name of their own.
constexpr std::string_view kSharedSecondLevels[]{
    "ac.be",         "ac.ma",       "ac.uk",       "asso.fr",         "azurewebsites.net",
    "blogspot.com",  "co.at",       "co.ci",       "co.in",           "co.jp",
    "co.ma",         "co.nz",       "co.uk",       "co.za",           "com.ar",
    "com.au",        "com.br",      "com.cn",      "com.dz",          "com.es",
    "com.fr",        "com.gr",      "com.mx",      "com.pl",          "com.pt",
    "com.sn",        "com.tn",      "com.tr",      "firebaseapp.com", "framer.app",
    "github.io",     "gitlab.io",   "glitch.me",   "gob.es",          "gouv.ci",
    "gouv.fr",       "gouv.sn",     "gov.it",      "gov.ma",          "gov.uk",
    "herokuapp.com", "ltd.uk",      "me.uk",       "myshopify.com",   "net.au",
    "net.ma",        "net.pl",      "net.uk",      "netlify.app",     "ngrok.io",
    "nom.es",        "nom.fr",      "or.at",       "org.es",          "org.ma",
    "org.pl",        "org.pt",      "org.uk",      "pages.dev",       "plc.uk",
    "prd.fr",        "press.ma",    "r2.dev",      "tm.fr",           "vercel.app",
    "web.app",       "wixsite.com", "workers.dev",
};
// An entry added out of order stops compilation instead of making binary_search miss it.
static_assert(std::ranges::is_sorted(kSharedSecondLevels), "the list is searched by halves");

/// The last `count` dot-separated labels of `host`, or all of it when it has
/// fewer.
std::string_view lastLabels(std::string_view host, size_t count) {
  size_t start = host.size();
  while (count-- > 0) {
    const size_t dot = start == 0 ? std::string_view::npos : host.rfind('.', start - 1);
    if (dot == std::string_view::npos) return host;
    start = dot;
  }
  return host.substr(start + 1);
}

// Accepts exactly four groups of one to three digits, so a leading, trailing or doubled dot fails.
bool isIpv4(std::string_view host) {
  int labels = 0;
  size_t digits = 0;
  for (const char c : host) {
    if (c == '.') {
      if (digits == 0) return false;
      ++labels;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      ++digits;
    } else {
      return false;
    }
  }
  return labels == 3 && digits > 0;
}

}  // namespace

std::string_view publicSuffix(std::string_view host) {
  const std::string_view tld = lastLabels(host, 1);
  // A host without a dot is never treated as a domain, even when the whole name is a top-level
  // domain.
  if (tld.size() == host.size() || !isTopLevelDomain(tld)) return {};
  const std::string_view second = lastLabels(host, 2);
  return std::ranges::binary_search(kSharedSecondLevels, second) ? second : tld;
}

std::string_view registrableDomain(std::string_view host) {
  if (isIpv4(host)) return host;
  const std::string_view suffix = publicSuffix(host);
  if (suffix.empty()) return {};
  return lastLabels(host, std::ranges::count(suffix, '.') + 2);
}

}  // namespace talverine
