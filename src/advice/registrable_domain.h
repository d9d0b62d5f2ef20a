#pragma once
// Which part of a host name its owner chose: "impots.gouv.fr" for
// "www.impots.gouv.fr", "ameli.fr" for "assure.ameli.fr". Under the names where
// anyone registers a second level ("gouv.fr", "co.uk") or a sub-name at a
// hosting service ("github.io"), that second level is not the owner's.

#include <string_view>

namespace talverine {

/// The ending of `host` that many owners share: "fr" for "ameli.fr",
/// "gouv.fr" for "impots.gouv.fr". Empty when `host` (lower case, no final
/// dot) does not end with a real top-level domain.
std::string_view publicSuffix(std::string_view host);

/// The public suffix of `host` with the one name before it: what a user
/// compares with the site they know. An IPv4 address stands for itself. Empty
/// when `host` ends with no real top-level domain.
std::string_view registrableDomain(std::string_view host);

}  // namespace talverine
