#pragma once
// The top-level domains that exist, for telling a web address written without
// "http://" or "www." ("colis-suivi.info") from an abbreviation or a number.

#include <string_view>

namespace talverine {

/// True when `lowerName` (ASCII, lower case, no dot) is a top-level domain.
bool isTopLevelDomain(std::string_view lowerName);

/// True for the top-level domains that are also everyday words or file name
/// endings, which a bare name only counts as an address with a path after it.
bool readsAsAWord(std::string_view lowerName);

}  // namespace talverine
