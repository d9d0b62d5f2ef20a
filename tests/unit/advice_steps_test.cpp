#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "advice/guided_steps.h"
#include "advice/guided_steps_catalogue.h"
#include "advice/profile_language.h"

namespace talverine {
namespace {

Result answerAt(std::string level) {
  Result r;
  r.level = std::move(level);
  return r;
}

std::vector<std::string> titles(const std::vector<GuideStep>& steps) {
  std::vector<std::string> out;
  for (const GuideStep& s : steps) out.push_back(s.title);
  return out;
}

struct StepCase {
  const char* key;
  const char* level;
  std::vector<std::string> titles;
};

const StepCase kStepCases[] = {
    {"slow",
     "check",
     {"Je vous montre ce qui ralentit", "Fermez seulement ce dont vous n’avez plus besoin", "Je mesure à nouveau"}},
    {"slow",
     "danger",
     {"Je vous montre ce qui ralentit", "Fermez seulement ce dont vous n’avez plus besoin", "Je mesure à nouveau"}},
    {"slow", "good", {"Je ne vois pas de surcharge importante"}},
    {"slow", "unknown", {"Je ne vois pas de surcharge importante"}},
    {"slow", "Check", {"Je ne vois pas de surcharge importante"}},
    {"internet", "danger", {"Je ne vois pas de connexion active", "Je vérifie de nouveau"}},
    {"internet", "check", {"On vérifie si le problème touche toute la maison"}},
    {"internet", "good", {"Internet répond depuis cet ordinateur"}},
    {"internet", "unknown", {"Internet répond depuis cet ordinateur"}},
    {"internet-box",
     "check",
     {"Trouvez le boîtier qui donne le Wi‑Fi", "Débranchez seulement son alimentation", "Attendez 20 secondes",
      "Rebranchez le même câble", "Je peux vérifier si Internet est revenu"}},
    {"internet-pc", "check", {"La box semble fonctionner"}},
    {"printer", "unknown", {"Regardez l’imprimante", "Vérifiez le papier", "Faites un essai"}},
    {"virus", "danger", {"Je vérifie votre protection ici", "Vous pouvez lancer une vérification"}},
    {"app", "check", {"N’appuyez pas plusieurs fois"}},
    {"usb", "unknown", {"On teste la connexion de l’appareil"}},
    {"file", "unknown", {"Dites-moi seulement un mot"}},
    {"sound", "unknown", {"On teste le son sans quitter Talverine"}},
    {"health", "good", {"Choisissez le point qui vous inquiète"}},
    {"update", "check", {"Avant tout redémarrage"}},
    {"backup", "check", {"Choisissez un document important"}},
    {"camera", "unknown", {"On teste la caméra ici"}},
    {"storage", "danger", {"Je vous montre la place restante"}},
    {"display", "check", {"Regardez si le problème touche tout l’écran"}},
    {"mistake", "check", {"Ne faites rien d’autre pour le moment"}},
    {"microphone", "unknown", {"On teste le microphone ici"}},
    // Guide synonyms, the triage and unknown keys keep their instructions.
    {"printers", "unknown", {}},
    {"apps", "check", {}},
    {"wifi", "check", {}},
    {"network", "check", {}},
    {"airplane", "check", {}},
    {"security", "good", {}},
    {"bluetooth", "unknown", {}},
    {"documents", "unknown", {}},
    {"downloads", "unknown", {}},
    {"scam", "check", {}},
    {"message", "unknown", {}},
    {"analyse", "danger", {}},
    {"processes", "check", {}},
    {"Slow", "check", {}},
    {"guide-usb", "unknown", {}},
    {"", "unknown", {}},
};

TEST(ResultSteps, ChoosesTheListByBaseKeyAndLevel) {
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(std::string(c.key) + " at " + c.level);
    EXPECT_EQ(titles(resultSteps(c.key, answerAt(c.level), Profile{})), c.titles);
  }
}

TEST(ResultSteps, OnlyTheBoxPowerStepCountsDown) {
  const std::vector<GuideStep> steps = resultSteps("internet-box", answerAt("check"), Profile{});
  ASSERT_EQ(steps.size(), 5u);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].waitSeconds, i == 2 ? 20 : 0);
    EXPECT_EQ(toJson(steps[i]).contains("waitSeconds"), i == 2);
  }
}

TEST(ResultSteps, EveryCatalogueStepHasItsTextsAndNoHint) {
  std::set<std::string_view> anyLevelKeys;
  for (const CatalogueEntry& entry : stepCatalogue()) {
    SCOPED_TRACE(entry.baseKey);
    // A level-limited list placed after its key's catch-all would never be chosen.
    EXPECT_FALSE(anyLevelKeys.contains(entry.baseKey));
    if (entry.levels[0].empty()) anyLevelKeys.insert(entry.baseKey);
    EXPECT_FALSE(entry.steps.empty());
    for (const CatalogueStep& s : entry.steps) {
      EXPECT_FALSE(s.title.empty());
      EXPECT_FALSE(s.text.empty());
      EXPECT_FALSE(s.button.empty());
    }
  }
  for (const CatalogueEntry& entry : stepCatalogue()) {
    for (const char* level : {"good", "check", "danger", "unknown"}) {
      for (const GuideStep& s : resultSteps(entry.baseKey, answerAt(level), Profile{})) EXPECT_EQ(s.hint, "");
    }
  }
}

TEST(ResultSteps, TheTradeComparisonLandsOnTheFirstStepOnly) {
  Profile garden;
  garden.analogy = "garden";
  const std::vector<GuideStep> usb = resultSteps("usb", answerAt("unknown"), garden);
  ASSERT_EQ(usb.size(), 1u);
  EXPECT_EQ(usb[0].hint, "Repère utile : " + analogyFor("usb", "garden"));
  EXPECT_TRUE(usb[0].hint.starts_with("Repère utile : Jardin / nature — Comme un outil branché"));

  const std::vector<GuideStep> printer = resultSteps("printer", answerAt("unknown"), garden);
  ASSERT_EQ(printer.size(), 3u);
  EXPECT_EQ(printer[0].hint, "Repère utile : " + analogyFor("printer", "garden"));
  EXPECT_EQ(printer[1].hint, "");
  EXPECT_EQ(printer[2].hint, "");

  for (const char* key : {"internet-box", "internet-pc"}) {
    for (const GuideStep& s : resultSteps(key, answerAt("check"), garden)) EXPECT_EQ(s.hint, "") << key;
  }
}

}  // namespace
}  // namespace talverine
