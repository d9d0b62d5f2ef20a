/*
 * Builds the home screen's snapshot by taking four readings in a fixed order through the Probes
 * interface and turning each into a card whose status is good, check or bad. A failed reading
 * yields a card rather than an error. The headline and summary then depend only on how many cards
 * are not good, plus the profile's digitalEase when none are.
 */
#include "desk/dashboard.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "diagnostics/network_probes.h"
#include "security/protection_status.h"

namespace talverine {
namespace {

// The limit handed to tcpLatency for the Internet card's dial. The four readings run one after
// another within the request.
constexpr auto kReachabilityTimeout = std::chrono::milliseconds(1700);
constexpr int kReachabilityPort = 443;

constexpr std::string_view kSpeedUnreadable = "Je n’ai pas pu lire cet indicateur pour le moment.";
constexpr std::string_view kSpeedFull = "La place de travail est presque pleine. Cela peut ralentir l’ordinateur.";
constexpr std::string_view kSpeedComfortable = "La place de travail de l’ordinateur est confortable.";
constexpr std::string_view kSpeedBusy = "La place de travail commence à être bien occupée.";

constexpr std::string_view kSpaceUnreadable = "Je n’ai pas pu mesurer la place disponible.";
constexpr std::string_view kSpaceVeryLow = "Il reste très peu de place. Cela peut gêner l’ordinateur.";
constexpr std::string_view kSpaceLow = "La place disponible commence à diminuer.";
constexpr std::string_view kSpaceEnough = "Il reste suffisamment de place pour vos fichiers.";

constexpr std::string_view kNoLink = "Je ne vois pas de connexion active pour le moment.";
constexpr std::string_view kNoAnswer = "Votre ordinateur voit le réseau, mais Internet n’a pas répondu à ce contrôle.";
constexpr std::string_view kInternetAnswers = "Internet répond depuis cet ordinateur.";

constexpr std::string_view kHeadlineNone = "Tout semble prêt pour le moment";
constexpr std::string_view kSummaryAccompanied =
    "Je reste avec vous : choisissez simplement un point et je vous montrerai une seule chose à faire à la fois.";
constexpr std::string_view kSummaryNone = "Talverine a regardé quelques points simples sans modifier votre ordinateur.";
constexpr std::string_view kHeadlineOne = "Un point mérite votre attention";
constexpr std::string_view kSummaryOne = "Je vous montre lequel. Vous n’avez aucun menu à chercher.";
constexpr std::string_view kHeadlineSeveral = " points méritent votre attention";  // after the count
constexpr std::string_view kSummarySeveral =
    "Choisissez simplement une carte : Talverine vous explique quoi faire, ici.";

// Copies the views into the owned strings of a DashboardItem, in field order.
DashboardItem card(std::string_view key, std::string_view icon, std::string_view title, std::string_view status,
                   std::string_view summary) {
  return {std::string(key), std::string(icon), std::string(title), std::string(status), std::string(summary)};
}

DashboardItem speedCard(Probes& probes) {
  const auto show = [](std::string_view status, std::string_view summary) {
    return card("slow", "\U0001F422", "Vitesse de l’ordinateur", status, summary);
  };
  const Expected<platform::MemoryStatus> m = probes.memoryStatus();
  if (!m) return show("check", kSpeedUnreadable);
  // A load of 92 and above is bad, below 78 is good, and 78 to 91 is check.
  if (m->loadPercent >= 92) return show("bad", kSpeedFull);
  if (m->loadPercent < 78) return show("good", kSpeedComfortable);
  return show("check", kSpeedBusy);
}

DashboardItem spaceCard(Probes& probes) {
  const auto show = [](std::string_view status, std::string_view summary) {
    return card("storage", "\U0001F4E6", "Place pour vos fichiers", status, summary);
  };
  const Expected<platform::DiskSpace> d = probes.diskSpace();
  // A zero total would make the share a division by zero, so it counts as unreadable.
  if (!d || d->totalBytes == 0) return show("check", kSpaceUnreadable);
  const double freeShare = static_cast<double>(d->freeBytes) * 100 / static_cast<double>(d->totalBytes);
  // With 500 GB total, 30 GB free is 6% and bad, 60 GB is 12% and check, and 80 GB is 16% and
  // good.
  if (freeShare < 7) return show("bad", kSpaceVeryLow);
  if (freeShare < 15) return show("check", kSpaceLow);
  return show("good", kSpaceEnough);
}

DashboardItem internetCard(Probes& probes, const Settings& settings) {
  const auto show = [](std::string_view status, std::string_view summary) {
    return card("internet", "\U0001F310", "Internet", status, summary);
  };
  // Without a link there is nothing to dial.
  const Expected<ActiveInterfaces> active = activeInterfaces(probes);
  if (!active || active->names.empty()) return show("bad", kNoLink);
  // A TCP connection to the configured address on port 443 is the test; whether it connects, not
  // how long it takes, picks the card.
  const Latency l = tcpLatency(probes, settings.reachabilityTarget, kReachabilityPort, kReachabilityTimeout);
  if (!l.connected) return show("check", kNoAnswer);
  return show("good", kInternetAnswers);
}

DashboardItem protectionCard(Probes& probes, const Settings& settings) {
  const Result r = securityHealthCheck(probes, settings);
  // The status comes from mapping the security check's level, and the summary comes from its
  // title.
  return card("virus", "\U0001F6E1\uFE0F", "Protection", statusForLevel(r.level), r.title);
}

}  // namespace

DashboardSnapshot dashboardSnapshot(Probes& probes, const Settings& settings, const Profile& profile) {
  DashboardSnapshot s;
  s.items = {speedCard(probes), spaceCard(probes), internetCard(probes, settings), protectionCard(probes, settings)};
  int points = 0;
  // Each card whose status is anything but good adds one; the bool converts to 0 or 1.
  for (const auto& item : s.items) points += item.status != "good";
  if (points == 0) {
    s.headline = kHeadlineNone;
    // The accompanied line replaces the plain summary only when nothing needs attention.
    s.summary = profile.digitalEase == "accompanied" ? kSummaryAccompanied : kSummaryNone;
  } else if (points == 1) {
    s.headline = kHeadlineOne;
    s.summary = kSummaryOne;
  } else {
    // Three points give "3" followed by the plural text.
    s.headline = std::to_string(points) + std::string(kHeadlineSeveral);
    s.summary = kSummarySeveral;
  }
  return s;
}

// Ordered JSON keeps keys in insertion order, so the window receives headline, summary, items and
// each card's fields in the order written here.
nlohmann::ordered_json toJson(const DashboardSnapshot& s) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& i : s.items) {
    items.push_back(
        {{"key", i.key}, {"icon", i.icon}, {"title", i.title}, {"status", i.status}, {"summary", i.summary}});
  }
  nlohmann::ordered_json j;
  j["headline"] = s.headline;
  j["summary"] = s.summary;
  j["items"] = items;
  return j;
}

}  // namespace talverine
