/*
 * Builds the memory-use answer: asks topProcesses for the eight largest processes and turns each
 * into a check stating its working memory in whole mebibytes. An empty list gives an "unknown"
 * answer that points back to the slowness check, whether the read failed or no process qualified.
 */
#include "diagnostics/processes.h"

#include "diagnostics/answer.h"
#include "diagnostics/technical_text.h"
#include "diagnostics/top_processes.h"

namespace talverine {
namespace {

constexpr int kShown = 8;

constexpr const char* kUnreadTitle = "Je n’ai pas pu lire les applications ouvertes";
constexpr const char* kUnreadSummary = "Je n’ai rien fermé ni modifié.";
constexpr const char* kBackLabel = "Revenir au contrôle de lenteur";

constexpr const char* kListTitle = "Voici ce qui utilise le plus de place en ce moment";
constexpr const char* kListSummary = "Cette liste sert à comprendre. Talverine ne ferme rien tout seul.";
constexpr const char* kListWhy =
    "Une application qui utilise beaucoup de place n’est pas forcément en panne : elle peut simplement avoir "
    "beaucoup de documents ou de pages ouverts.";
constexpr const char* kRecheckLabel = "Recontrôler la lenteur";

}  // namespace

Result diagProcesses(Probes& probes, const Settings&, const Profile&) {
  const std::vector<ProcessUsage> top = topProcesses(probes, kShown);
  if (top.empty()) {
    return answer("unknown", kUnreadTitle, kUnreadSummary, {}, {{kBackLabel, "diagnose", "slow"}});
  }
  Result r = answer("check", kListTitle, kListSummary, kListWhy, {{kRecheckLabel, "diagnose", "slow"}});
  for (const auto& p : top) {
    // Every entry is marked "good" because the list only informs and flags no process. Example:
    // 157286400 bytes / 1048576 = 150, shown as "150 Mo".
    r.checks.push_back({p.name, "good",
                        "Utilise environ " + fixed(static_cast<double>(p.bytes) / kMebibyte, 0) +
                            " Mo de place de travail actuellement."});
  }
  return r;
}

}  // namespace talverine
