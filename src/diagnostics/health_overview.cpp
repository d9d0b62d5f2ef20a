/*
 * Builds the general check-up by running the speed, storage, Internet and protection diagnoses in
 * turn and folding their four answers into one. healthOverview reads only each answer's level and
 * title. The levels decide one overall level. Each area becomes a check line made of its label, a
 * status derived from its level, and the area's own title. Four buttons let the user rerun each
 * diagnosis on its own.
 */
#include "diagnostics/health_overview.h"

#include <string_view>

#include "diagnostics/internet_check.h"
#include "diagnostics/slowness.h"
#include "diagnostics/storage.h"
#include "security/protection_status.h"

namespace talverine {
namespace {

constexpr std::string_view kTitleDanger = "Au moins un point demande votre attention";
constexpr std::string_view kTitleCheck = "Quelques points méritent votre attention";
constexpr std::string_view kTitleGood = "Votre ordinateur ne montre pas de problème évident";
constexpr std::string_view kSummary = "Choisissez le point qui vous concerne. Talverine vous guide ici.";
constexpr std::string_view kWhy = "Talverine a regardé plusieurs indicateurs simples sans modifier votre ordinateur.";

}  // namespace

Result healthOverview(const Result& speed, const Result& storage, const Result& internet, const Result& protection) {
  // The order of this array sets the order of the check lines.
  const std::pair<std::string_view, const Result*> areas[] = {
      {"Vitesse de l’ordinateur", &speed},
      {"Place pour vos fichiers", &storage},
      {"Internet", &internet},
      {"Protection", &protection},
  };
  // A danger anywhere wins; anything not plainly good asks for a look.
  std::string level = "good";
  // Example: levels good, check, danger, good give "danger" at the third area and stop. Levels
  // good, unknown, good, good give "check". Any other level word, such as "bad", leaves the
  // overall level as it was.
  for (const auto& [label, answer] : areas) {
    if (answer->level == "danger") {
      level = "danger";
      break;
    }
    if (answer->level == "check" || answer->level == "unknown") level = "check";
  }

  Result r;
  r.level = level;
  r.title = level == "danger" ? kTitleDanger : level == "check" ? kTitleCheck : kTitleGood;
  r.summary = kSummary;
  r.why = kWhy;
  for (const auto& [label, answer] : areas) {
    r.checks.push_back({std::string(label), statusForLevel(answer->level), answer->title});
  }
  // The buttons run in a different order from the check lines: speed, Internet, protection,
  // storage.
  r.actions = {{"Vérifier la vitesse", "diagnose", "slow"},
               {"Vérifier Internet", "diagnose", "internet"},
               {"Vérifier la protection", "diagnose", "virus"},
               {"Vérifier la place disponible", "diagnose", "storage"}};
  return r;
}

Result diagHealth(Probes& probes, const Settings& settings, const Profile& profile) {
  // Each runs to its end before the next: they share the machine being measured.
  const Result speed = diagSlow(probes, settings, profile);
  const Result storage = diagStorage(probes, settings, profile);
  const Result internet = diagInternet(probes, settings, profile);
  const Result protection = securityHealthCheck(probes, settings);
  return healthOverview(speed, storage, internet, protection);
}

}  // namespace talverine
