#pragma once
// Addresses dressed up to pass for a site the user knows: letters from another
// alphabet, a known name with digits for letters or with a word added, or a
// link shortener that hides where the link leads.

#include <string_view>

namespace talverine {

enum class Disguise { none, specialLetters, shortener, imitation };

struct LookAlike {
  Disguise disguise = Disguise::none;
  /// For an imitation, the real site's domain ("ameli.fr").
  std::string_view imitated;
};

/// How `host` (lower case, as findLinkHosts gives it) disguises itself. The
/// organisations' own sites are never disguised.
LookAlike lookAlike(std::string_view host);

}  // namespace talverine
