/*
 * Checks the connection in four steps: list the active network interfaces, resolve the support
 * host's name, connect by TCP to the reachability target on port 443, then connect to the support
 * host and port. The collected Findings pick one verdict, going from no link, through no access, a
 * failed name lookup and a silent support site, to good. They also give three check lines. When
 * the support site answered, five more timed connections feed a chart, which is kept only on a
 * good verdict with at least two timings.
 */
#include "diagnostics/internet_check.h"

#include "diagnostics/answer.h"
#include "diagnostics/network_probes.h"
#include "diagnostics/technical_text.h"

namespace talverine {
namespace {

using std::chrono::milliseconds;

constexpr int kReachabilityPort = 443;
// With these waits the three probes take up to 7.5 s and the five timings up to 10.5 s including
// pauses, 18 s in all, plus whatever listing the interfaces takes.
constexpr milliseconds kLookupTimeout{2000};
constexpr milliseconds kReachabilityTimeout{2500};
constexpr milliseconds kSiteTimeout{3000};
constexpr int kTimings = 5;
constexpr milliseconds kTimingTimeout{2000};
constexpr milliseconds kTimingPause{100};

constexpr const char* kLinkLabel = "Lien entre votre ordinateur et le réseau";
constexpr const char* kLinkSeen = "Votre ordinateur voit une connexion active.";
constexpr const char* kLinkMissing = "Je ne vois aucune connexion active pour le moment.";
constexpr const char* kReachLabel = "Accès à Internet";
constexpr const char* kReachSeen = "Internet répond pendant ce contrôle.";
constexpr const char* kReachMissing = "Internet ne répond pas pendant ce contrôle.";
constexpr const char* kSiteLabel = "Morvelan";
constexpr const char* kSiteSeen = "Morvelan répond correctement.";
constexpr const char* kSiteMissing = "Morvelan n’a pas répondu pendant ce contrôle.";
constexpr const char* kChartTitle = "Temps de réponse d’Internet";

// The dash of "Wi‑Fi" is a non-breaking hyphen, so the word never splits.
constexpr const char* kNoLinkSummary =
    "Le problème semble se situer entre cet ordinateur et votre Wi\u2011Fi ou votre câble.";

struct Findings {
  std::vector<std::string> interfaces;  // the active ones; none when they could not be listed
  bool lookup = false;
  Latency internet;
  Latency site;
  // An interface list that could not be read leaves interfaces empty, which counts the same as
  // having none: the verdict says there is no link.
  bool link() const { return !interfaces.empty(); }
  bool reachesInternet() const { return internet.connected.ok(); }
  bool reachesSite() const { return site.connected.ok(); }
};

std::vector<Check> checksFor(const Findings& f) {
  // Either connection counts as access, so a reachable support site still shows good access when
  // the reachability target failed.
  const bool reach = f.reachesInternet() || f.reachesSite();
  return {
      {kLinkLabel, f.link() ? "good" : "bad", f.link() ? kLinkSeen : kLinkMissing},
      {kReachLabel, reach ? "good" : "bad", reach ? kReachSeen : kReachMissing},
      {kSiteLabel, f.reachesSite() ? "good" : "check", f.reachesSite() ? kSiteSeen : kSiteMissing},
  };
}

// The first row that applies decides the answer.
Result verdict(const Findings& f) {
  // Without a link nothing else is weighed, even if a connection happened to succeed.
  if (!f.link()) {
    return answer("danger", "Votre ordinateur ne voit pas de connexion active", kNoLinkSummary,
                  "Aucune liaison réseau active n’est visible pendant le test.",
                  {{"Recontrôler avec moi", "diagnose", "internet"}});
  }
  if (!f.reachesInternet() && !f.reachesSite()) {
    return answer("check", "Votre ordinateur voit le réseau, mais Internet ne répond pas",
                  "On va déterminer si le problème vient de la box ou seulement de cet ordinateur.",
                  "La liaison locale existe, mais aucun accès Internet n’a répondu.",
                  {{"Aucun autre appareil n’a Internet", "diagnose", "internet-box"},
                   {"Un autre appareil a Internet", "diagnose", "internet-pc"},
                   {"Je ne sais pas", "diagnose", "internet-box"}});
  }
  // Reached only after at least one connection worked. Example: the reachability target connected
  // but the lookup of the support host failed gives this answer, whatever the site connection did.
  if (f.reachesInternet() && !f.lookup) {
    return answer("check", "Internet répond, mais certains sites peuvent être difficiles à trouver",
                  "La connexion existe. Je vous conseille d’abord de redémarrer la box avant tout réglage technique.",
                  "L’accès direct répond, mais la recherche du nom Morvelan a échoué.",
                  {{"Me guider pour redémarrer la box", "diagnose", "internet-box"},
                   {"Recontrôler avec moi", "diagnose", "internet"}});
  }
  // Here the lookup succeeded, so this answer means only that the support site stayed silent.
  if (f.reachesInternet() && !f.reachesSite()) {
    return answer("check", "Internet fonctionne, mais Morvelan n’a pas répondu",
                  "Le problème semble limité à ce site ou temporaire.", "Les autres contrôles répondent correctement.",
                  {{"Recontrôler dans un instant", "diagnose", "internet"}});
  }
  // Also reached when only the support site answered and the reachability target failed, so "good"
  // does not need both connections.
  return answer("good", "Votre connexion Internet répond",
                "Votre ordinateur voit le réseau et arrive à joindre Internet.",
                "Les contrôles principaux ont répondu.");
}

// Only feeds the chart: the verdict is already decided.
std::vector<double> siteTimings(Probes& probes, const Settings& settings) {
  // Failed attempts are left out rather than recorded as zero, so the list may hold fewer than
  // five values.
  std::vector<double> times;
  for (int i = 0; i < kTimings; ++i) {
    const Latency latency = tcpLatency(probes, settings.supportHost, settings.supportPort, kTimingTimeout);
    if (latency.connected) times.push_back(latency.milliseconds);
    // Pauses after every attempt, failed ones and the last one included.
    probes.pause(kTimingPause);
  }
  return times;
}

}  // namespace

Result diagInternet(Probes& probes, const Settings& settings, const Profile& profile) {
  Findings f;
  // If listing fails, the interfaces stay empty, and the verdict reads that as no link.
  if (Expected<ActiveInterfaces> active = activeInterfaces(probes)) f.interfaces = std::move(active->names);
  f.lookup = probes.resolveHost(settings.supportHost, kLookupTimeout).ok();
  f.internet = tcpLatency(probes, settings.reachabilityTarget, kReachabilityPort, kReachabilityTimeout);
  f.site = tcpLatency(probes, settings.supportHost, settings.supportPort, kSiteTimeout);

  Result r = verdict(f);
  r.checks = checksFor(f);
  if (profile.detail == "technical") {
    r.technical = "Connexions=" + listText(f.interfaces) + " ; noms de sites=" + flagText(f.lookup) +
                  " ; Internet=" + flagText(f.reachesInternet()) + " " + fixed(f.internet.milliseconds, 0) +
                  "ms ; Morvelan=" + flagText(f.reachesSite()) + " " + fixed(f.site.milliseconds, 0) + "ms";
  }
  // The timings run after any site answer, whatever the verdict, though they become a chart only
  // on a good verdict.
  if (f.reachesSite()) {
    const std::vector<double> times = siteTimings(probes, settings);
    // With one timing or none, no chart is attached.
    if (r.level == "good" && times.size() >= 2) r.charts = {{kChartTitle, "ms", times}};
  }
  return r;
}

}  // namespace talverine
