/*
 * Answers guide keys in a fixed order. A table maps some guide keys to a context key's fixed
 * answer. The three connection keys get one button that runs the Internet check. "storage",
 * "backup" and "security" run their measurements. Any other key gets a fallback inviting a plain
 * description. Several guide keys share one answer: "bluetooth" uses the usb answer, and
 * "documents" and "downloads" both use the file answer.
 */
#include "diagnostics/guides.h"

#include <map>

#include "core/text.h"
#include "diagnostics/answer.h"
#include "diagnostics/backup.h"
#include "diagnostics/fixed_answers.h"
#include "diagnostics/storage.h"
#include "security/protection_status.h"

namespace talverine {
namespace {

constexpr std::string_view kConnectionTitle = "On vérifie la connexion ici";
constexpr std::string_view kConnectionSummary =
    "Talverine va regarder si l’ordinateur voit le réseau et si Internet répond.";
constexpr std::string_view kFallbackTitle = "Je reste avec vous dans Talverine";
constexpr std::string_view kFallbackSummary =
    "Décrivez simplement ce que vous voyez et ce qui ne fonctionne plus. Je vous proposerai une seule étape à la "
    "fois.";

// Guide keys that answer with a context key's fixed answer, its buttons included.
const std::map<std::string_view, std::string_view>& fixedAnswerOf() {
  static const std::map<std::string_view, std::string_view> table{
      {"usb", "usb"},         {"bluetooth", "usb"},         {"apps", "app"},         {"sound", "sound"},
      {"camera", "camera"},   {"microphone", "microphone"}, {"printers", "printer"}, {"update", "update"},
      {"display", "display"}, {"documents", "file"},        {"downloads", "file"},
  };
  return table;
}

}  // namespace

Result guideResult(std::string_view guideKey, Probes& probes, const Settings& settings, const Profile& profile) {
  const std::string_view key = trimWhiteSpace(guideKey);
  // If the mapped key had no fixed answer, control falls through to the checks below instead of
  // failing.
  if (const auto it = fixedAnswerOf().find(key); it != fixedAnswerOf().end()) {
    if (auto fixed = fixedAnswer(it->second, settings)) return *std::move(fixed);
  }
  // These three measure nothing here; the "diagnose"/"internet" button starts the real check only
  // when pressed.
  if (key == "wifi" || key == "network" || key == "airplane") {
    return answer("check", std::string(kConnectionTitle), std::string(kConnectionSummary), {},
                  {{"Vérifier Internet", "diagnose", "internet"}});
  }
  if (key == "storage") return diagStorage(probes, settings, profile);
  if (key == "backup") return diagBackup(probes, settings, profile);
  // The profile is not passed, since the protection status takes only the probes and settings, as
  // in the dispatcher.
  if (key == "security") return securityHealthCheck(probes, settings);
  return answer("unknown", std::string(kFallbackTitle), std::string(kFallbackSummary));
}

}  // namespace talverine
