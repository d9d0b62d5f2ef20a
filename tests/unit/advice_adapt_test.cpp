#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "advice/adapt_result.h"
#include "advice/guided_steps.h"
#include "advice/profile_language.h"

namespace talverine {
namespace {

constexpr const char* kOpening = "Je reste avec vous. On fait une seule chose à la fois.";
constexpr const char* kPromise = "Rien ne sera modifié sans votre accord.";
constexpr const char* kExplainFirst =
    "Je vous explique d’abord ce que le Talverine a réellement constaté avant de vous proposer quoi que ce soit.";

const Action kRecheckFile{"Recontrôler avec moi", "diagnose", "file"};

// Far above the short-instruction limit; its first sentence ends at the first full stop.
const std::string kLongHow =
    "  Fermez les applications que vous n’utilisez plus. " + std::string(200, 'x') + ". Puis recommencez.";

Result answer(std::string level, std::string summary = "", std::vector<Action> actions = {}) {
  Result r;
  r.level = std::move(level);
  r.summary = std::move(summary);
  r.actions = std::move(actions);
  return r;
}

Result fileAnswer() {
  Result r =
      answer("unknown", "Vous me donnez seulement un mot.", {{"Chercher un document ou une photo", "file-search", ""}});
  r.title = "Je peux chercher avec vous";
  r.why = "Vous n’avez pas besoin de connaître l’endroit.";
  r.how = kLongHow;
  return r;
}

// Already carries a "diagnose" action, a technical line and a hint from elsewhere.
Result slowAnswer(std::string level) {
  Result r =
      answer(std::move(level), "Le processeur est très occupé.", {{"Voir les programmes", "diagnose", "processes"}});
  r.title = "Votre ordinateur travaille beaucoup";
  r.why = "Un processeur très occupé ralentit tout.";
  r.how = kLongHow;
  r.technical = "CPU 93 %";
  r.charts = {{"Processeur", "%", {90, 95}}};
  r.profileHint = "ancien repère";
  return r;
}

Result triageAnswer() {
  Result r = answer("danger", "Plusieurs signes courants d’arnaque sont présents.",
                    {{"Faire vérifier avec Morvelan", "url", "https://localhost/verifier"}});
  r.how = kLongHow;
  return r;
}

Profile profile(std::string ease, std::string guidance, std::string analogy = "none") {
  Profile p;
  p.digitalEase = std::move(ease);
  p.guidance = std::move(guidance);
  p.analogy = std::move(analogy);
  return p;
}

const Profile kDefault{};
const Profile kQuick = profile("comfortable", "quick");
const Profile kReassure = profile("manage", "reassure");

Profile unusedSettings() {
  Profile p = profile("some-help", "understand");
  p.ageGroup = "70+";
  p.detail = "technical";
  p.voice = p.largeText = p.highContrast = p.onboarded = true;
  return p;
}

// The steps replace the instructions, as the catalogue gives them for this profile.
std::function<void(Result&)> guided(const char* baseKey, const Profile& p, std::vector<Action> added = {}) {
  return [=](Result& r) {
    r.steps = resultSteps(baseKey, r, p);
    r.how.clear();
    r.actions.insert(r.actions.end(), added.begin(), added.end());
  };
}

struct AdaptCase {
  const char* name;
  Profile profile;
  std::string key;
  Result answer;
  std::function<void(Result&)> expectedChange;  // turns the answer into the expected one
};

std::vector<AdaptCase> adaptCases() {
  const auto unchanged = [](Result&) {};
  return {
      {"default guides the slow check, drops the old hint, adds no second re-check", kDefault, "slow",
       slowAnswer("check"),
       [](Result& r) {
         guided("slow", kDefault)(r);
         r.profileHint.clear();
       }},
      {"default guides the file search and adds its re-check", kDefault, "file", fileAnswer(),
       guided("file", kDefault, {kRecheckFile})},
      {"a guide without steps keeps its how and re-checks its subject", kDefault, "guide-documents", fileAnswer(),
       [](Result& r) { r.actions.push_back(kRecheckFile); }},
      {"a guide that already re-checks gets no second button", kDefault, "guide-wifi",
       answer("check", "Talverine va regarder.", {{"Vérifier Internet", "diagnose", "internet"}}), unchanged},
      {"the triage never gets steps or a re-check", kDefault, "analyse", triageAnswer(), unchanged},
      {"a trade compares the triage with its security sentence", profile("accompanied", "step-by-step", "cooking"),
       "analyse", triageAnswer(),
       [](Result& r) {
         r.summary = std::string(kOpening) + "\n\n" + r.summary;
         r.profileHint = analogyFor("scam", "cooking");
       }},
      {"accompanied with an empty summary gets the opening alone", profile("accompanied", "quick"), "message",
       answer("unknown"), [](Result& r) { r.summary = kOpening; }},
      {"accompanied is not greeted twice", profile("accompanied", "quick"), "message",
       answer("unknown", std::string("Bonjour. ") + kOpening), unchanged},
      {"accompanied gets the opening, the steps and the re-check", profile("accompanied", "understand"), "file",
       fileAnswer(),
       [](Result& r) {
         r.summary = std::string(kOpening) + "\n\n" + r.summary;
         guided("file", kDefault, {kRecheckFile})(r);
       }},
      {"reassure promises at the end, with steps but no re-check", kReassure, "file", fileAnswer(),
       [](Result& r) {
         r.summary += std::string(" ") + kPromise;
         guided("file", kReassure)(r);
       }},
      {"reassure makes no promise on danger", kReassure, "slow", slowAnswer("danger"),
       [](Result& r) {
         guided("slow", kReassure)(r);
         r.profileHint.clear();
       }},
      {"reassure does not repeat a promise written in capitals", kReassure, "message",
       answer("check", "RIEN NE SERA MODIFIÉ ici."), unchanged},
      {"reassure does not repeat a promise in lower case", kReassure, "message",
       answer("good", "Ici, rien ne sera modifié."), unchanged},
      {"reassure on an empty summary gives the promise alone", kReassure, "message", answer("check"),
       [](Result& r) { r.summary = kPromise; }},
      {"accompanied and reassure: opening, blank line, summary, promise", profile("accompanied", "reassure"), "message",
       answer("unknown", "Copiez le texte."),
       [](Result& r) { r.summary = std::string(kOpening) + "\n\nCopiez le texte. " + kPromise; }},
      {"quick keeps only the first sentence of a long how, and no steps", kQuick, "file", fileAnswer(),
       [](Result& r) { r.how = "Fermez les applications que vous n’utilisez plus."; }},
      {"understand fills an empty why", profile("some-help", "understand"), "message", answer("unknown"),
       [](Result& r) { r.why = kExplainFirst; }},
      {"understand keeps a given why; age, detail and switches change nothing", unusedSettings(), "slow",
       slowAnswer("good"), [](Result& r) { r.profileHint.clear(); }},
      {"a trade replaces the hint and lands on the first step", profile("some-help", "step-by-step", "garden"), "usb",
       answer("unknown", "", {{"Recontrôler après l’avoir rebranché", "diagnose", "usb"}}),
       [](Result& r) {
         r.profileHint = analogyFor("usb", "garden");
         guided("usb", profile("some-help", "step-by-step", "garden"))(r);
       }},
      {"a guide key gets its subject's comparison", profile("manage", "quick", "btp"), "guide-storage", answer("good"),
       [](Result& r) { r.profileHint = analogyFor("storage", "btp"); }},
      {"outside windows become guides for every profile", kQuick, "display",
       answer("check", "", {{"Ouvrir l’explorateur", "explorer", "documents"}, {"Réglages", "settings", "wifi"}}),
       [](Result& r) {
         r.actions = {{"Me guider ici", "guide", "documents"}, {"Me guider ici", "guide", "wifi"}};
       }},
      {"values out of their sets take their defaults", profile("Accompanied", "Quick", "Garden"), "file", fileAnswer(),
       guided("file", kDefault, {kRecheckFile})},
  };
}

TEST(AdaptResult, AppliesEachProfileRuleToTheAnswer) {
  for (const AdaptCase& c : adaptCases()) {
    SCOPED_TRACE(c.name);
    Result expected = c.answer;
    c.expectedChange(expected);
    const Result adapted = adaptResult(c.key, c.answer, c.profile);
    EXPECT_EQ(toJson(adapted).dump(2), toJson(expected).dump(2));
    EXPECT_EQ(adapted, expected);
  }
}

TEST(AdaptResult, RecheckButtonMeasuresTheKeysProblemArea) {
  struct Case {
    const char* key;
    const char* recheck;  // empty when no button is added
  };
  // Synonyms and guide keys re-check the area the dispatcher answers; the
  // triage and the box and PC follow-ups have none.
  const Case cases[] = {
      {"slow", "slow"},
      {"apps", "app"},
      {"bluetooth", "usb"},
      {"airplane", "internet"},
      {"network", "internet"},
      {"downloads", "file"},
      {"security", "virus"},
      {"printers", "printer"},
      {"guide-wifi", "internet"},
      {"microphone", "microphone"},
      {"scam", ""},
      {"message", ""},
      {"analyse", ""},
      {"processes", ""},
      {"internet-box", ""},
      {"internet-pc", ""},
      {"Slow", ""},
      {"guide-", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::vector<Action> actions = adaptResult(c.key, answer("unknown"), kDefault).actions;
    if (*c.recheck == '\0') {
      EXPECT_TRUE(actions.empty());
    } else {
      EXPECT_EQ(actions, (std::vector<Action>{{"Recontrôler avec moi", "diagnose", c.recheck}}));
    }
  }
}

std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct HowCase {
  const char* name;
  std::string how;
  std::string expected;
};

// Lengths are counted in bytes, as stored: "é" counts for two.
const HowCase kHowCases[] = {
    {"220 bytes stay whole", "Court. " + std::string(213, 'a'), "Court. " + std::string(213, 'a')},
    {"221 bytes are cut after the first sentence", "Court. " + std::string(214, 'a'), "Court."},
    {"114 letters but 221 bytes are cut", "Court. " + repeated("é", 107), "Court."},
    {"110 letters of 220 bytes stay whole", repeated("é", 110), repeated("é", 110)},
    {"no full stop: trimmed, one added", " \t" + std::string(230, 'c') + "\n", std::string(230, 'c') + "."},
    {"a leading full stop leaves only it", "." + std::string(230, 'd'), "."},
};

TEST(AdaptResult, QuickInstructionIsCutOnlyPast220Bytes) {
  for (const HowCase& c : kHowCases) {
    SCOPED_TRACE(c.name);
    Result r = answer("check");
    r.how = c.how;
    EXPECT_EQ(adaptResult("message", r, kQuick).how, c.expected);
  }
}

GuideStep stepWithHint(std::string title, std::string hint) {
  GuideStep s;
  s.title = std::move(title);
  s.hint = std::move(hint);
  return s;
}

TEST(ProfileStepHint, PutsTheTradeComparisonOnTheFirstStepOnly) {
  const std::vector<GuideStep> given = {stepWithHint("Un", "indice un"), stepWithHint("Deux", "indice deux")};
  struct Case {
    const char* key;
    const char* analogy;
    std::string hint;  // empty when the given hint must stay
  };
  const Case cases[] = {
      {"usb", "garden", "Repère utile : " + analogyFor("usb", "garden")},
      {"guide-bluetooth", "garden", "Repère utile : " + analogyFor("bluetooth", "garden")},
      {"usb", "none", ""},
      {"usb", "", ""},
      {"usb", "Garden", ""},
      {"internet-box", "garden", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.analogy);
    const Profile p = profile("some-help", "step-by-step", c.analogy);
    EXPECT_EQ(profileStepHint(c.key, p), c.hint);
    const std::vector<GuideStep> out = withProfileHint(given, c.key, p);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].hint, c.hint.empty() ? "indice un" : c.hint);
    EXPECT_EQ(out[1].hint, "indice deux");
  }
  EXPECT_TRUE(withProfileHint({}, "usb", profile("some-help", "step-by-step", "garden")).empty());
}

}  // namespace
}  // namespace talverine
