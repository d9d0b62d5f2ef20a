/*
 * Classifies free disk space from one diskSpace reading: below 7 % free is "danger" with a support
 * link and a file search, below 15 % is "check" with a file search, and anything else is "good".
 * Every measured answer carries a one-value chart of the used percentage; the technical profile
 * also gets the place and the sizes in gibibytes.
 */
#include "diagnostics/storage.h"

#include "core/support_site.h"
#include "diagnostics/answer.h"
#include "diagnostics/technical_text.h"

namespace talverine {
namespace {

// Strict limits: exactly 7 % free is not "danger", exactly 15 % free is "good".
constexpr double kNearlyFull = 7, kShrinking = 15;

constexpr const char* kUnmeasuredTitle = "Je n’ai pas pu mesurer la place disponible";
constexpr const char* kUnmeasuredSummary = "Aucun fichier n’a été supprimé.";
constexpr const char* kRetryLabel = "Réessayer";
constexpr const char* kChartTitle = "Espace occupé pour vos fichiers";

constexpr const char* kNearlyFullTitle = "Il reste très peu de place";
constexpr const char* kNearlyFullSummary =
    "Cela peut gêner l’enregistrement, les mises à jour et le fonctionnement normal.";
constexpr const char* kNearlyFullWhy = "La zone de rangement de l’ordinateur est presque pleine.";
constexpr const char* kLargeDownloadsLabel = "Chercher de gros téléchargements";
constexpr const char* kSupportLabel = "Continuer avec Morvelan";
constexpr std::string_view kSupportPage = "/verifier?source=talverine&contexte=stockage";

constexpr const char* kShrinkingTitle = "La place disponible commence à diminuer";
constexpr const char* kShrinkingSummary =
    "Ce n’est pas encore une panne, mais un peu de rangement peut éviter des problèmes.";
constexpr const char* kShrinkingWhy = "Il reste moins d’environ 15 % de marge.";
constexpr const char* kFindFileLabel = "Chercher un fichier à retrouver";

constexpr const char* kRoomyTitle = "Vous avez encore suffisamment de place";
constexpr const char* kRoomySummary = "Je ne vois pas de manque de place préoccupant.";
constexpr const char* kRoomyWhy = "La marge disponible est confortable pour vos fichiers courants.";

}  // namespace

Result diagStorage(Probes& probes, const Settings& settings, const Profile& profile) {
  const Expected<platform::DiskSpace> measured = probes.diskSpace();
  // A zero total is reported as unmeasured, like a failed reading, which also keeps the division
  // below away from zero.
  if (!measured || measured->totalBytes == 0) {
    return answer("unknown", kUnmeasuredTitle, kUnmeasuredSummary, {}, {{kRetryLabel, "diagnose", "storage"}});
  }
  const platform::DiskSpace& disk = *measured;
  // Example: 40 GiB free of 500 GiB gives 8 %, which is below 15 but not below 7, so "check".
  const double freePercent = static_cast<double>(disk.freeBytes) * 100 / static_cast<double>(disk.totalBytes);

  Result r;
  if (freePercent < kNearlyFull) {
    // The support action's address comes from supportUrl, built from the settings and the fixed
    // page path with its query.
    r = answer("danger", kNearlyFullTitle, kNearlyFullSummary, kNearlyFullWhy,
               {{kLargeDownloadsLabel, "file-search", ""}, {kSupportLabel, "url", supportUrl(settings, kSupportPage)}});
  } else if (freePercent < kShrinking) {
    r = answer("check", kShrinkingTitle, kShrinkingSummary, kShrinkingWhy, {{kFindFileLabel, "file-search", ""}});
  } else {
    r = answer("good", kRoomyTitle, kRoomySummary, kRoomyWhy);
  }
  // Sizes are in gibibytes to one decimal: 40000000000 free bytes show as 37.3 Go.
  if (profile.detail == "technical") {
    r.technical = disk.place + " " + fixed(static_cast<double>(disk.freeBytes) / kGibibyte, 1) + " Go libres sur " +
                  fixed(static_cast<double>(disk.totalBytes) / kGibibyte, 1) + " Go";
  }
  // The chart shows space used, the complement of freePercent: 8 % free draws 92.
  r.charts = {{kChartTitle, "%", {100 - freePercent}}};
  return r;
}

}  // namespace talverine
