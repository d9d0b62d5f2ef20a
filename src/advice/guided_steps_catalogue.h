#pragma once
// The fixed step lists offered to users who want one thing at a time.

#include <array>
#include <span>
#include <string_view>

namespace talverine {

struct CatalogueStep {
  std::string_view title;
  std::string_view text;
  std::string_view button;
  int waitSeconds = 0;
};

/// One step list for a base key. With `levels` all empty it serves any level;
/// otherwise only the answer levels it names.
struct CatalogueEntry {
  std::string_view baseKey;
  std::array<std::string_view, 2> levels;
  std::span<const CatalogueStep> steps;
};

/// Every entry, in lookup order: for one key, the entries limited to some levels
/// come before the one that serves any other level.
std::span<const CatalogueEntry> stepCatalogue();

}  // namespace talverine
