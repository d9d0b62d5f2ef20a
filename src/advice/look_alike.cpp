#include "advice/look_alike.h"

#include <algorithm>

#include "advice/impersonated_organisations.h"
#include "advice/registrable_domain.h"

namespace talverine {
namespace {

// Services that turn any address into a short one, sorted.
constexpr std::string_view kShorteners[]{
    "bit.ly", "buff.ly",     "cutt.ly", "goo.gl", "is.gd",   "lnkd.in",     "ow.ly",   "rb.gy", "rebrand.ly",
    "s.id",   "shorturl.at", "t.co",    "t.ly",   "tiny.cc", "tinyurl.com", "urlz.fr", "v.gd",
};
static_assert(std::ranges::is_sorted(kShorteners), "the list is searched by halves");

/// True when a browser would show `host` in letters other than plain ASCII:
/// written so ("amélі.fr") or in its encoded form ("xn--").
bool hasSpecialLetters(std::string_view host) {
  if (std::ranges::any_of(host, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) return true;
  return host.starts_with("xn--") || host.find(".xn--") != std::string_view::npos;
}

/// The letters a digit is written for in look-alike names ("amel1", "0range").
std::string_view lettersLike(char digit) {
  switch (digit) {
    case '0':
      return "o";
    case '1':
      return "il";
    case '3':
      return "e";
    case '4':
      return "a";
    case '5':
      return "s";
    case '6':
      return "bg";
    case '7':
      return "t";
    case '8':
      return "b";
    case '9':
      return "g";
    default:
      return "";
  }
}

bool readsAs(std::string_view written, std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    if (written[i] != name[i] && lettersLike(written[i]).find(name[i]) == std::string_view::npos) return false;
  }
  return true;
}

/// True when one label of `owned` holds `name` as a whole word between
/// hyphens, maybe with digits for letters: "ameli", "ameli-securite",
/// "mon-amel1".
bool copiesName(std::string_view owned, std::string_view name) {
  for (size_t at = 0; at + name.size() <= owned.size(); ++at) {
    const bool starts = at == 0 || owned[at - 1] == '-' || owned[at - 1] == '.';
    const size_t end = at + name.size();
    const bool ends = end == owned.size() || owned[end] == '-' || owned[end] == '.';
    if (starts && ends && readsAs(owned.substr(at, name.size()), name)) return true;
  }
  return false;
}

}  // namespace

LookAlike lookAlike(std::string_view host) {
  const auto organisations = impersonatedOrganisations();
  if (std::ranges::any_of(organisations, [&](const Organisation& o) { return isOfficialHost(o, host); })) return {};
  if (std::ranges::binary_search(kShorteners, registrableDomain(host))) return {Disguise::shortener, {}};
  if (hasSpecialLetters(host)) return {Disguise::specialLetters, {}};
  const std::string_view owned = host.substr(0, host.size() - publicSuffix(host).size());
  for (const Organisation& o : organisations) {
    for (const std::string_view brand : o.brands) {
      if (copiesName(owned, brand)) return {Disguise::imitation, o.domains.front()};
    }
  }
  return {};
}

}  // namespace talverine
