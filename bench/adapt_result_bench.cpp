// Cost of shaping one answer for the profile, paid on every diagnosis and
// triage, beside writing the same answer out as JSON (paid by every answer).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "advice/adapt_result.h"
#include "core/json_out.h"

namespace talverine {
namespace {

// An answer with every field filled, as the slowness diagnosis gives it.
Result fullAnswer() {
  Result r;
  r.level = "check";
  r.title = "Votre ordinateur travaille beaucoup en ce moment";
  r.summary = "Le processeur et la mémoire sont très occupés. Cela explique la lenteur que vous ressentez.";
  r.why = "Quand plusieurs programmes demandent beaucoup en même temps, chacun doit attendre son tour.";
  r.how =
      "Fermez les applications que vous n’utilisez plus. Enregistrez vos documents avant de les fermer. "
      "Recontrôlez ensuite pour voir si la situation s’améliore. Si rien ne change, redémarrez l’ordinateur "
      "quand vous aurez terminé votre travail.";
  r.technical = "Processeur 91 % en moyenne, mémoire 87 %, connexion 42 ms en moyenne.";
  r.actions = {{"Voir les programmes les plus gourmands", "diagnose", "processes"},
               {"Ouvrir les paramètres", "settings", "apps"},
               {"Continuer avec Morvelan", "url", "https://localhost/verifier"}};
  r.charts = {{"Processeur", "%", {88, 93, 90, 95, 91, 89, 94, 92}},
              {"Mémoire", "%", {86, 87, 87, 88, 87, 86, 87, 88}},
              {"Connexion au site Morvelan", "ms", {41, 44, 39, 45}}};
  r.checks = {{"Processeur", "check", "Le processeur est très occupé."},
              {"Mémoire", "check", "La mémoire est presque pleine."},
              {"Connexion", "good", "Le site Morvelan répond vite."}};
  return r;
}

Profile profileWith(std::string ease, std::string guidance, std::string analogy) {
  Profile p;
  p.digitalEase = std::move(ease);
  p.guidance = std::move(guidance);
  p.analogy = std::move(analogy);
  return p;
}

// Every rule that adds text runs: opening, promise, comparison, steps with hint.
void BM_AdaptResultAccompaniedWithTrade(benchmark::State& state) {
  const Result answer = fullAnswer();
  const Profile profile = profileWith("accompanied", "reassure", "garden");
  for (auto _ : state) benchmark::DoNotOptimize(adaptResult("slow", answer, profile));
}
BENCHMARK(BM_AdaptResultAccompaniedWithTrade);

void BM_AdaptResultQuickGuideKey(benchmark::State& state) {
  const Result answer = fullAnswer();
  const Profile profile = profileWith("comfortable", "quick", "none");
  for (auto _ : state) benchmark::DoNotOptimize(adaptResult("guide-apps", answer, profile));
}
BENCHMARK(BM_AdaptResultQuickGuideKey);

// The reference: the answer adapted as above, written as the window receives it.
void BM_JsonTextOfTheAdaptedAnswer(benchmark::State& state) {
  const Result adapted = adaptResult("slow", fullAnswer(), profileWith("accompanied", "reassure", "garden"));
  for (auto _ : state) benchmark::DoNotOptimize(jsonText(toJson(adapted)));
}
BENCHMARK(BM_JsonTextOfTheAdaptedAnswer);

}  // namespace
}  // namespace talverine
