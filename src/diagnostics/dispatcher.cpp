/*
 * Routes a context key to its answer in a fixed order. Keys starting with "guide-" go to the
 * guides with the prefix removed. Other keys go to the table of measurements, then to the fixed
 * answers, and finally to an "unknown" fallback that asks the user to describe what they see. The
 * measurement table is built once on first use and shared by every later call.
 */
#include "diagnostics/dispatcher.h"

#include <map>
#include <string_view>

#include "core/text.h"
#include "diagnostics/backup.h"
#include "diagnostics/fixed_answers.h"
#include "diagnostics/guides.h"
#include "diagnostics/health_overview.h"
#include "diagnostics/internet_check.h"
#include "diagnostics/processes.h"
#include "diagnostics/slowness.h"
#include "diagnostics/storage.h"
#include "security/protection_status.h"

namespace talverine {
namespace {

constexpr std::string_view kFallbackTitle = "Je n’ai pas encore reconnu cette situation";
constexpr std::string_view kFallbackSummary =
    "Décrivez simplement ce que vous voyez et ce qui ne fonctionne plus. Je préfère demander plutôt que d’inventer.";

constexpr std::string_view kGuidePrefix = "guide-";

using Measurement = Result (*)(Probes&, const Settings&, const Profile&);

// The protection status reads the same for every profile.
Result protectionStatus(Probes& probes, const Settings& settings, const Profile&) {
  return securityHealthCheck(probes, settings);
}

// The map keys view string literals, so they stay valid for the static table's whole life. A
// std::string key finds its entry through its conversion to string_view.
const std::map<std::string_view, Measurement>& measurements() {
  static const std::map<std::string_view, Measurement> table{
      {"slow", diagSlow},         {"processes", diagProcesses}, {"storage", diagStorage},    {"backup", diagBackup},
      {"internet", diagInternet}, {"health", diagHealth},       {"virus", protectionStatus},
  };
  return table;
}

Result fallbackAnswer() {
  Result r;
  r.level = "unknown";
  r.title = kFallbackTitle;
  r.summary = kFallbackSummary;
  return r;
}

}  // namespace

Result diagnose(const std::string& key, const Profile& profile, Probes& probes, const Settings& settings) {
  // Checked first. For example, "guide-slow" reaches guideResult as "slow" and gets the guides'
  // fallback, not the speed measurement.
  if (startsWith(key, kGuidePrefix)) {
    return guideResult(std::string_view(key).substr(kGuidePrefix.size()), probes, settings, profile);
  }
  const auto& table = measurements();
  // A measurement key is answered here and never reaches fixedAnswer, so measurements take
  // precedence over the fixed answers.
  if (const auto it = table.find(key); it != table.end()) return it->second(probes, settings, profile);
  if (auto fixed = fixedAnswer(key, settings)) return *std::move(fixed);
  return fallbackAnswer();
}

}  // namespace talverine
