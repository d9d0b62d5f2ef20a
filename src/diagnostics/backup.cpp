/*
 * Answers the backup question from two environment variables alone. If either one is non-empty,
 * the answer is "check" with the copy-found texts. If both are empty, it is "unknown" with the
 * no-copy texts. It never answers "good". On the technical profile, both raw values are also
 * added, each quoted, so an empty one still shows.
 */
#include "diagnostics/backup.h"

#include "diagnostics/answer.h"
#include "diagnostics/technical_text.h"
#include "platform/env.h"

namespace talverine {
namespace {

constexpr const char* kCopyFoundTitle = "Un espace de copie existe sur cet ordinateur";
constexpr const char* kCopyFoundSummary = "Je ne peux pas garantir que tous vos documents importants y sont à jour.";
constexpr const char* kCopyFoundWhy = "Avoir un dossier synchronisé ne prouve pas que chaque fichier est bien copié.";

constexpr const char* kNoCopyTitle = "Je ne peux pas confirmer une sauvegarde active";
constexpr const char* kNoCopySummary = "Je préfère vous le dire plutôt que de vous donner une fausse assurance.";
constexpr const char* kNoCopyWhy = "Je n’ai pas trouvé d’indice simple d’une copie automatique sur cet ordinateur.";

}  // namespace

Result diagBackup(Probes&, const Settings&, const Profile& profile) {
  const std::string personal = platform::envOrEmpty("OneDrive");
  const std::string business = platform::envOrEmpty("OneDriveCommercial");
  // A single non-empty variable is enough to pick the copy-found answer. Both values are read
  // before this line, so the technical text below shows them together.
  Result r = (!personal.empty() || !business.empty())
                 ? answer("check", kCopyFoundTitle, kCopyFoundSummary, kCopyFoundWhy)
                 : answer("unknown", kNoCopyTitle, kNoCopySummary, kNoCopyWhy);
  if (profile.detail == "technical") {
    r.technical = "OneDrive=" + quotedText(personal) + " OneDriveCommercial=" + quotedText(business);
  }
  return r;
}

}  // namespace talverine
