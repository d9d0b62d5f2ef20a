/*
 * Reads the health of the antivirus and firewall providers through Probes and turns each numeric
 * value into a status word. securityHealthCheck reads both providers, builds one check line for
 * each, and sets a verdict of good, check or danger. The antivirus sets the starting verdict and
 * the firewall can only lower it. The verdict selects the French title, summary and advice. Every
 * answer carries the same two actions: a quick scan and a support site page.
 */
#include "security/protection_status.h"

#include "core/support_site.h"

namespace talverine {
namespace {

constexpr std::string_view kAntivirusLabel = "Protection antivirus";
constexpr std::string_view kFirewallLabel = "Protection réseau";

constexpr std::string_view kAntivirusUnclear = "Je n’ai pas reçu une réponse assez claire pour confirmer ce point.";
constexpr std::string_view kAntivirusGood = "Votre protection antivirus est signalée comme active.";
constexpr std::string_view kAntivirusBad = "Votre protection antivirus demande votre attention.";
constexpr std::string_view kFirewallUnclear =
    "Je n’ai pas reçu une réponse assez claire pour confirmer la protection réseau.";
constexpr std::string_view kFirewallGood = "La protection de votre connexion est signalée comme active.";
constexpr std::string_view kFirewallBad = "La protection de votre connexion demande votre attention.";

constexpr std::string_view kTitleGood = "Vos protections principales semblent actives";
constexpr std::string_view kTitleCheck = "Je n’ai pas pu confirmer toutes les protections";
constexpr std::string_view kTitleDanger = "Une protection demande votre attention";
constexpr std::string_view kSummaryGood =
    "Talverine a lu les indicateurs de protection directement, sans vous envoyer dans une autre fenêtre.";
constexpr std::string_view kSummaryCheck =
    "Cela ne signifie pas qu’un virus est présent. Un des indicateurs n’a simplement pas donné une réponse claire.";
constexpr std::string_view kSummaryDanger =
    "Cela ne prouve pas qu’un virus est présent, mais il ne faut pas ignorer ce signal.";
constexpr std::string_view kWhy =
    "Talverine vérifie directement les indicateurs de protection au lieu de vous envoyer dans un écran technique.";
constexpr std::string_view kHowCalm =
    "Si votre peur vient d’un fichier précis, ne l’ouvrez pas et utilisez « Vérifier un fichier avec Morvelan ». Si "
    "vous remarquez des fenêtres inconnues, des fichiers renommés ou un comportement vraiment inhabituel, lancez "
    "l’analyse rapide dans Talverine.";
constexpr std::string_view kHowUrgent =
    "Ne saisissez pas de mot de passe important et n’autorisez aucun programme inconnu. Lancez l’analyse rapide dans "
    "Talverine. Si le problème continue, poursuivez avec Morvelan.";

constexpr std::string_view kScanLabel = "Lancer une analyse rapide";
constexpr std::string_view kCheckFileLabel = "Vérifier un fichier avec Morvelan";

// A reading that failed, or that says nothing certain, confirms nothing.
bool unclear(const Expected<ProviderStatus>& s) {
  // Only "poor" and "snooze" remain as readings that are neither good nor unclear, and both lead
  // to the bad branch.
  return !s || s->status == "unknown" || s->status == "unmonitored";
}

}  // namespace

std::string providerStatusText(int64_t health) {
  switch (health) {
    case 0:
      return "good";
    case 1:
      return "unmonitored";
    case 2:
      return "poor";
    case 3:
      return "snooze";
    // Any value outside 0 to 3, negatives included, becomes "unknown", which unclear() treats as a
    // check rather than a danger.
    default:
      return "unknown";
  }
}

Expected<ProviderStatus> securityProviderHealth(Probes& probes, uint32_t provider) {
  const Expected<platform::ProviderHealth> raw = probes.securityProviderHealth(provider);
  // The probe's own error text is dropped and replaced by the fixed message.
  if (!raw) return Error{std::string(kSecurityStateUnavailable)};
  return ProviderStatus{providerStatusText(raw->health)};
}

Result securityHealthCheck(Probes& probes, const Settings& settings) {
  const Expected<ProviderStatus> antivirus = securityProviderHealth(probes, platform::kProviderAntivirus);
  const Expected<ProviderStatus> firewall = securityProviderHealth(probes, platform::kProviderFirewall);

  std::string verdict;
  Check antivirusLine{std::string(kAntivirusLabel), "", ""};
  if (unclear(antivirus)) {
    verdict = "check";
    antivirusLine.status = "check";
    antivirusLine.detail = kAntivirusUnclear;
  } else if (antivirus->status == "good") {
    verdict = "good";
    antivirusLine.status = "good";
    antivirusLine.detail = kAntivirusGood;
  } else {
    // The line's status is "bad" while the verdict word is "danger"; Result::level takes the
    // verdict, not the line status.
    verdict = "danger";
    antivirusLine.status = "bad";
    antivirusLine.detail = kAntivirusBad;
  }

  // The firewall can only lower the verdict.
  Check firewallLine{std::string(kFirewallLabel), "", ""};
  if (unclear(firewall)) {
    // An unclear firewall moves good down to check but leaves danger as it is. For example,
    // antivirus good with firewall unmonitored gives check.
    if (verdict == "good") verdict = "check";
    firewallLine.status = "check";
    firewallLine.detail = kFirewallUnclear;
  } else if (firewall->status == "good") {
    firewallLine.status = "good";
    firewallLine.detail = kFirewallGood;
  } else {
    // A bad firewall forces danger from any starting verdict. For example, an unknown antivirus
    // with a snoozed firewall gives danger.
    verdict = "danger";
    firewallLine.status = "bad";
    firewallLine.detail = kFirewallBad;
  }

  Result r;
  r.level = verdict;
  if (verdict == "good") {
    r.title = kTitleGood;
    r.summary = kSummaryGood;
    // Good and check share the calm advice; only danger gets the urgent one.
    r.how = kHowCalm;
  } else if (verdict == "check") {
    r.title = kTitleCheck;
    r.summary = kSummaryCheck;
    r.how = kHowCalm;
  } else {
    r.title = kTitleDanger;
    r.summary = kSummaryDanger;
    r.how = kHowUrgent;
  }
  r.why = kWhy;
  // The antivirus line always comes first, then the firewall line.
  r.checks = {antivirusLine, firewallLine};
  // The first action asks for the quick security scan; the second points to the antivirus page of
  // the support site, built from settings.
  r.actions = {{std::string(kScanLabel), "security-scan", "quick"},
               {std::string(kCheckFileLabel), "url", supportUrl(settings, "/antivirus?source=talverine")}};
  return r;
}

}  // namespace talverine
