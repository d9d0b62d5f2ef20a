// The scam triage on the longest message it searches (12,000 bytes), beside
// reading the request body that carries that message, which every analysis
// pays before the triage starts.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "advice/message_triage.h"
#include "core/json_body.h"
#include "core/json_out.h"

namespace talverine {
namespace {

// A message with none of the cues, so that every pattern searches all of it
// (a message with cues stops each search at its first one), repeated past the
// limit and cut as the handler cuts it.
std::string longMessage() {
  const std::string sample =
      "Bonjour Marie, merci encore pour le repas de dimanche. Les enfants ont adoré le gâteau aux pommes et "
      "Léon demande déjà quand nous reviendrons. Nous pensons passer vous voir à la fin du mois, si cela vous "
      "convient. Je t’embrasse, à très bientôt. ";
  std::string text;
  while (text.size() <= kTriageTextLimit) text += sample;
  return std::string(triageInput(text));
}

void BM_AnalyzeText12000Bytes(benchmark::State& state) {
  const std::string text = longMessage();
  const Settings settings = Settings::fromBuild();
  for (auto _ : state) benchmark::DoNotOptimize(analyzeText(text, settings));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnalyzeText12000Bytes);

// The other end: a scam message, every sentence holding a link, an
// organisation's name and a look-alike address, repeated to the same length.
void BM_AnalyzeScamText12000Bytes(benchmark::State& state) {
  std::string text;
  while (text.size() <= kTriageTextLimit) {
    text += "Ameli : votre carte Vitale expire, renouvelez-la sur ameli-renouvellement.fr/x7 ou bit.ly/a" +
            std::to_string(text.size()) + " avant ce soir. ";
  }
  text = std::string(triageInput(text));
  const Settings settings = Settings::fromBuild();
  for (auto _ : state) benchmark::DoNotOptimize(analyzeText(text, settings));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnalyzeScamText12000Bytes);

void BM_ReadBodyCarrying12000Bytes(benchmark::State& state) {
  Request req;
  req.body = jsonText(nlohmann::json{{"text", longMessage()}});
  for (auto _ : state) benchmark::DoNotOptimize(readJsonBody(req));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * req.body.size()));
}
BENCHMARK(BM_ReadBodyCarrying12000Bytes);

}  // namespace
}  // namespace talverine
