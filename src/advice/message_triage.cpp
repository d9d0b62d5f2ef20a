#include "advice/message_triage.h"

#include <array>

#include "core/pattern.h"
#include "core/support_site.h"
#include "core/text.h"

namespace talverine {
namespace {

struct Cue {
  Pattern pattern;
  int weight;
  std::string_view text;
};

// Tested in this order; the cues appear in the explanation in the same order.
// Built before main runs, so before the server accepts any request.
const std::array<Cue, 4> kCues{{
    {Pattern(R"((?i)\b(urgent|immédiat|derni[eè]re chance|sous 24h|bloqu[eé]|suspendu|amende|pénalité)\b)"), 1,
     "le message cherche à vous faire agir rapidement"},
    {Pattern(R"((?i)\b(code|otp|mot de passe|identifiant|carte bancaire|cryptogramme|iban)\b)"), 2,
     "il parle d’un code, d’un accès ou d’une information sensible"},
    {Pattern(R"((?i)\b(payer|paiement|virement|remboursement|facture|colis|livraison)\b)"), 1,
     "il concerne un paiement, un virement ou une demande financière"},
    {Pattern(R"((?i)https?://|www\.)"), 1, "il contient un lien à ouvrir"},
}};

constexpr int kStrongCautionScore = 3;

constexpr std::string_view kStrongTitle = "Ce message mérite une forte prudence";
constexpr std::string_view kStrongSummary = "Plusieurs signes courants d’arnaque sont présents.";
constexpr std::string_view kStrongHow =
    "Ne cliquez pas, ne payez pas et ne communiquez aucun code. Vérifiez l’organisme par son site ou son numéro "
    "officiel.";
constexpr std::string_view kCheckTitle = "Ce message mérite une vérification";
constexpr std::string_view kCheckSummary = "Je vois au moins un élément qui justifie de vérifier avant d’agir.";
constexpr std::string_view kCheckHow =
    "Passez par le site ou le numéro officiel de l’organisme au lieu d’utiliser le lien du message.";
constexpr std::string_view kNoSignTitle = "Je ne vois pas de signe évident dans ce texte";
constexpr std::string_view kNoSignSummary = "Cela ne suffit pas pour garantir que le message est authentique.";
constexpr std::string_view kNoSignWhy =
    "Un message frauduleux peut être très bien rédigé et ne contenir aucun mot typique.";
constexpr std::string_view kNoSignHow =
    "Si le message vous demande une action importante, vérifiez l’expéditeur par un canal officiel avant d’agir.";
constexpr std::string_view kNoTextTitle = "Je n’ai pas de texte à analyser";
constexpr std::string_view kNoTextSummary = "Copiez seulement le message qui vous inquiète.";
constexpr std::string_view kNoTextHow =
    "Ne copiez jamais un mot de passe, un code SMS ou un numéro complet de carte bancaire.";
constexpr std::string_view kVerifyLabel = "Faire vérifier avec Morvelan";
constexpr std::string_view kVerifyPath = "/verifier";

Result answer(std::string_view level, std::string_view title, std::string_view summary, std::string_view why,
              std::string_view how) {
  Result r;
  r.level = level;
  r.title = title;
  r.summary = summary;
  r.why = why;
  r.how = how;
  return r;
}

}  // namespace

std::string_view triageInput(std::string_view text) {
  const std::string_view trimmed = trimWhiteSpace(text);
  return trimmed.substr(0, utf8PrefixLength(trimmed, kTriageTextLimit));
}

Result analyzeText(std::string_view text, const Settings& settings) {
  text = trimWhiteSpace(text);
  if (text.empty()) return answer("unknown", kNoTextTitle, kNoTextSummary, "", kNoTextHow);

  int score = 0;
  std::string why;
  for (const Cue& cue : kCues) {
    if (!cue.pattern.foundIn(text)) continue;
    score += cue.weight;
    if (!why.empty()) why += " ; ";
    why += cue.text;
  }
  if (score == 0) return answer("unknown", kNoSignTitle, kNoSignSummary, kNoSignWhy, kNoSignHow);

  why += '.';
  Result r = score >= kStrongCautionScore ? answer("danger", kStrongTitle, kStrongSummary, why, kStrongHow)
                                          : answer("check", kCheckTitle, kCheckSummary, why, kCheckHow);
  r.actions.push_back(Action{std::string(kVerifyLabel), "url", supportUrl(settings, kVerifyPath)});
  return r;
}

}  // namespace talverine
