#pragma once
// The organisations French users trust and that scam messages pretend to come
// from, with the words that name them and the sites that are really theirs.

#include <span>
#include <string_view>
#include <vector>

namespace talverine {

struct Organisation {
  /// How the organisation is named after "le site officiel": "de l’Assurance
  /// Maladie", "d’EDF".
  std::string_view name;
  /// Phrases that name it in a message (see PhraseFinder for how they match).
  std::vector<std::string_view> words;
  /// Its own domains; any host under one of them is its site.
  std::vector<std::string_view> domains;
  /// The names a look-alike address copies ("ameli" in "ameli-securite.fr"),
  /// lower case, "-" where the real name has one.
  std::vector<std::string_view> brands;
};

std::span<const Organisation> impersonatedOrganisations();

/// True when `host` is one of `organisation`'s domains or a name under one.
bool isOfficialHost(const Organisation& organisation, std::string_view host);

}  // namespace talverine
