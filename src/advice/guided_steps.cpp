/*
 * Finds the first catalogue entry that matches a base key and serves the answer's level. It copies
 * that entry's steps into owned strings, then puts the profile's comparison on the first step.
 */
#include "advice/guided_steps.h"

#include <algorithm>
#include <string>

#include "advice/adapt_result.h"
#include "advice/guided_steps_catalogue.h"

namespace talverine {
namespace {

bool serves(const CatalogueEntry& entry, std::string_view level) {
  // An empty first level means the entry serves every level.
  if (entry.levels[0].empty()) return true;
  return std::find(entry.levels.begin(), entry.levels.end(), level) != entry.levels.end();
}

}  // namespace

std::vector<GuideStep> resultSteps(std::string_view baseKey, const Result& result, const Profile& profile) {
  const auto catalogue = stepCatalogue();
  const auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](const CatalogueEntry& e) {
    return e.baseKey == baseKey && serves(e, result.level);
  });
  // With no match, as for base key "apps", the list comes back empty and adaptResult keeps the how
  // text.
  if (entry == catalogue.end()) return {};
  std::vector<GuideStep> steps;
  steps.reserve(entry->steps.size());
  for (const CatalogueStep& s : entry->steps) {
    steps.push_back({.title = std::string(s.title),
                     .text = std::string(s.text),
                     .hint = {},
                     .button = std::string(s.button),
                     .waitSeconds = s.waitSeconds});
  }
  return withProfileHint(std::move(steps), std::string(baseKey), profile);
}

}  // namespace talverine
