/*
 * Scores a pasted message for scam signs and turns the score into one of four fixed answers.
 * analyzeText finds the link hosts once, then adds the weight of each word cue that matches and of
 * each sign scamSigns reports, joining their clauses into the explanation. A score of 0 gives an
 * "unknown" answer, a score below kStrongCautionScore gives "check", and anything higher gives
 * "danger". The "check" and "danger" answers also get whereLinksLead's sentence and a link to the
 * support site's verification page.
 */
#include "advice/message_triage.h"

#include <algorithm>
#include <array>

#include "advice/link_finder.h"
#include "advice/registrable_domain.h"
#include "advice/scam_signs.h"
#include "core/pattern.h"
#include "core/support_site.h"
#include "core/text.h"

namespace talverine {
namespace {

struct Cue {
  Pattern pattern;
  // Added once when the cue is found, however many of its words match: "URGENT, votre colis est
  // bloqué" scores 1 for haste and 1 for payment, 2 in all, which gives "check".
  int weight;
  std::string_view text;
  /// Also found when the text holds a bare web address ("colis-suivi.info").
  bool bareLinksCount = false;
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
    {Pattern(R"((?i)https?://|www\.)"), 1, "il contient un lien à ouvrir", true},
}};

// From this score on the answer is "danger": a code or bank word (2) with a link (1) reaches 3.
constexpr int kStrongCautionScore = 3;
/// Sites named at most in the sentence that says where the links lead.
constexpr size_t kShownSites = 3;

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

// Fills the five text fields; everything else in the Result, its actions included, stays as
// default-constructed.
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

/// "Le lien mène vers colis-suivi.info.": the site each link leads to, as a
/// user compares it with the one they know. Empty when no link leads to a
/// known top-level domain.
std::string whereLinksLead(std::span<const std::string> hosts) {
  std::vector<std::string_view> sites;
  size_t links = 0;
  bool more = false;
  for (const std::string& host : hosts) {
    // Hosts whose registrable domain is empty are neither counted nor named.
    const std::string_view site = registrableDomain(host);
    if (site.empty()) continue;
    // Repeats are counted, so two links to one site still take the plural "Les liens mènent vers".
    ++links;
    if (std::ranges::find(sites, site) != sites.end()) continue;
    // Once three distinct sites are held, any further new site only sets `more`.
    if (sites.size() == kShownSites) {
      more = true;
      continue;
    }
    sites.push_back(site);
  }
  if (sites.empty()) return {};
  std::string out = links == 1 ? "Le lien mène vers " : "Les liens mènent vers ";
  for (size_t i = 0; i < sites.size(); ++i) {
    // With sites a, b, c and no more this gives "a, b et c."; when `more` is set every gap takes
    // ", " and the sentence ends "a, b, c et d’autres sites."
    if (i > 0) out += (i + 1 == sites.size() && !more) ? " et " : ", ";
    out += sites[i];
  }
  return out + (more ? " et d’autres sites." : ".");
}

}  // namespace

// Returns a view into `text`, so the caller's string must outlive it.
std::string_view triageInput(std::string_view text) {
  const std::string_view trimmed = trimWhiteSpace(text);
  return trimmed.substr(0, utf8PrefixLength(trimmed, kTriageTextLimit));
}

Result analyzeText(std::string_view text, const Settings& settings) {
  text = trimWhiteSpace(text);
  if (text.empty()) return answer("unknown", kNoTextTitle, kNoTextSummary, "", kNoTextHow);

  const std::vector<std::string> hosts = findLinkHosts(text);
  int score = 0;
  std::string why;
  const auto add = [&](int weight, std::string_view cue) {
    score += weight;
    if (!why.empty()) why += " ; ";
    why += cue;
  };
  for (const Cue& cue : kCues) {
    if (cue.pattern.foundIn(text) || (cue.bareLinksCount && !hosts.empty())) add(cue.weight, cue.text);
  }
  for (const ScamSign& sign : scamSigns(text, hosts)) add(sign.weight, sign.cue);
  if (score == 0) return answer("unknown", kNoSignTitle, kNoSignSummary, kNoSignWhy, kNoSignHow);

  why += '.';
  if (const std::string lead = whereLinksLead(hosts); !lead.empty()) why += ' ' + lead;
  Result r = score >= kStrongCautionScore ? answer("danger", kStrongTitle, kStrongSummary, why, kStrongHow)
                                          : answer("check", kCheckTitle, kCheckSummary, why, kCheckHow);
  // Only "check" and "danger" answers carry the verification action.
  r.actions.push_back(Action{std::string(kVerifyLabel), "url", supportUrl(settings, kVerifyPath)});
  return r;
}

}  // namespace talverine
