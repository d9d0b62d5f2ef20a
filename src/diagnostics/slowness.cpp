/*
 * Runs the slowness diagnosis: samples processor and memory load over time, reads disk usage,
 * times connections to the configured support host, then picks a verdict from the average
 * processor and memory percentages alone. Disk and latency only add charts and, for the technical
 * profile, figures in the technical line. Both actions re-run this diagnosis or open the process
 * list.
 */
#include "diagnostics/slowness.h"

#include <numeric>

#include "diagnostics/answer.h"
#include "diagnostics/network_probes.h"
#include "diagnostics/system_load.h"
#include "diagnostics/technical_text.h"

namespace talverine {
namespace {

using std::chrono::milliseconds;

// Eight samples 300 ms apart give about 2.4 s of watching; systemLoadSamples raises any count
// below 2 to 2.
constexpr int kSamples = 8;
constexpr milliseconds kSampleInterval{300};
// Four connections, each up to 1.5 s plus an 80 ms pause, add between about 0.3 s and 6.3 s.
constexpr int kConnections = 4;
constexpr milliseconds kConnectTimeout{1500};
constexpr milliseconds kConnectPause{80};

// Limits are inclusive: an average of exactly 65 % processor is busy and exactly 85 % is
// saturated; memory works the same way at 78 and 92.
constexpr double kProcessorBusy = 65, kProcessorSaturated = 85;
constexpr double kMemoryBusy = 78, kMemorySaturated = 92;

constexpr const char* kNotMeasuredTitle = "Je n’ai pas pu mesurer la charge";
constexpr const char* kNotMeasuredSummary = "Cela ne veut pas dire qu’il y a une panne.";
constexpr const char* kNotMeasuredWhy = "L’ordinateur n’a pas répondu à cette mesure.";
constexpr const char* kRetryLabel = "Réessayer";

constexpr const char* kProcessorChart = "Travail demandé à l’ordinateur";
constexpr const char* kMemoryChart = "Place de travail occupée";
constexpr const char* kDiskChart = "Espace occupé pour vos fichiers";
constexpr const char* kLatencyChart = "Temps de réponse d’Internet";

constexpr const char* kProcessorCheck = "Travail demandé";
constexpr const char* kProcessorQuiet = "L’ordinateur n’est pas fortement sollicité pendant ce contrôle.";
constexpr const char* kMemoryCheck = "Place disponible pour travailler";
constexpr const char* kMemoryRoomy = "Il reste assez de place pour garder des applications ouvertes.";

constexpr const char* kProcessesLabel = "Voir ce qui occupe le plus de place";
constexpr const char* kRecheckLabel = "Recontrôler avec moi";

// The level, title, summary and explanation of one of the three fixed outcomes that verdict
// chooses between.
struct Verdict {
  const char* level;
  const char* title;
  const char* summary;
  const char* why;
};

constexpr Verdict kSaturated{"danger", "Votre ordinateur manque de marge en ce moment",
                             "Une des mesures reste presque au maximum et peut expliquer la lenteur.",
                             "L’ordinateur a très peu de marge pour accepter de nouvelles tâches."};
constexpr Verdict kBusy{"check", "Votre ordinateur travaille beaucoup",
                        "Une charge élevée peut expliquer pourquoi il répond moins vite.",
                        "Plusieurs tâches semblent se partager la place disponible."};
constexpr Verdict kComfortable{"good", "Je ne vois pas de saturation évidente",
                               "Les mesures restent dans une zone confortable pendant ce contrôle.",
                               "Talverine a observé l’activité et la place de travail pendant quelques secondes sans "
                               "modifier votre ordinateur."};

// Average of the samples; an empty vector gives 0 instead of dividing by zero.
double mean(const std::vector<double>& values) {
  return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

// At or above the busy limit the check states the rounded average: 72.4 gives "check" with
// "environ 72 %", and 90 gives "bad". Below it, a fixed reassuring text.
Check processorCheck(double processor) {
  if (processor >= kProcessorBusy) {
    return {kProcessorCheck, processor >= kProcessorSaturated ? "bad" : "check",
            "La charge moyenne est d’environ " + fixed(processor, 0) + " %."};
  }
  return {kProcessorCheck, "good", kProcessorQuiet};
}

Check memoryCheck(double memory) {
  if (memory >= kMemoryBusy) {
    return {kMemoryCheck, memory >= kMemorySaturated ? "bad" : "check",
            "Environ " + fixed(memory, 0) + " % de la place de travail est occupée."};
  }
  return {kMemoryCheck, "good", kMemoryRoomy};
}

// Saturation on either measure outranks busyness on the other: processor 70 with memory 95 gives
// kSaturated.
const Verdict& verdict(double processor, double memory) {
  if (processor >= kProcessorSaturated || memory >= kMemorySaturated) return kSaturated;
  if (processor >= kProcessorBusy || memory >= kMemoryBusy) return kBusy;
  return kComfortable;
}

}  // namespace

Result diagSlow(Probes& probes, const Settings& settings, const Profile& profile) {
  // Only a failed processor reading aborts; failed memory readings arrive as 0 samples and are
  // averaged in with the rest.
  const Expected<LoadSamples> sampled = systemLoadSamples(probes, kSamples, kSampleInterval);
  if (!sampled) {
    return answer("unknown", kNotMeasuredTitle, kNotMeasuredSummary, kNotMeasuredWhy,
                  {{kRetryLabel, "diagnose", "slow"}});
  }
  const LoadSamples& load = *sampled;
  const double processor = mean(load.processor);
  const double memory = mean(load.memory);

  const Expected<platform::DiskSpace> disk = probes.diskSpace();
  // A zero total counts as unmeasured, so the percentage never divides by zero; diskUsed then
  // stays 0 and shows only in the technical line.
  const bool diskMeasured = disk && disk->totalBytes > 0;
  const double diskUsed =
      diskMeasured ? 100 - static_cast<double>(disk->freeBytes) * 100 / static_cast<double>(disk->totalBytes) : 0;

  std::vector<double> latencies;
  for (int i = 0; i < kConnections; ++i) {
    const Latency latency = tcpLatency(probes, settings.supportHost, settings.supportPort, kConnectTimeout);
    // Failed connections are dropped rather than counted as slow; the pause follows every attempt,
    // including the last.
    if (latency.connected) latencies.push_back(latency.milliseconds);
    probes.pause(kConnectPause);
  }

  const Verdict& v = verdict(processor, memory);
  Result r = answer(v.level, v.title, v.summary, v.why);
  if (profile.detail == "technical") {
    // totalBytes and availableBytes come from the last successful memory reading and stay 0 if
    // none succeeded.
    r.technical = "Processeur moyen " + fixed(processor, 0) + " % ; mémoire " + fixed(memory, 0) +
                  " % ; mémoire totale " + fixed(load.totalBytes / kGibibyte, 1) + " Go ; disponible " +
                  fixed(load.availableBytes / kGibibyte, 1) + " Go ; disque utilisé " + fixed(diskUsed, 0) + " %";
  }
  r.charts = {{kProcessorChart, "%", load.processor}, {kMemoryChart, "%", load.memory}};
  if (diskMeasured) r.charts.push_back({kDiskChart, "%", {diskUsed}});
  // A latency chart needs at least two successful connections; the disk chart holds a single
  // value.
  if (latencies.size() >= 2) r.charts.push_back({kLatencyChart, "ms", latencies});
  r.checks = {processorCheck(processor), memoryCheck(memory)};
  r.actions = {{kProcessesLabel, "diagnose", "processes"}, {kRecheckLabel, "diagnose", "slow"}};
  return r;
}

}  // namespace talverine
