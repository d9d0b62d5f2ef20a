/*
 * Rewrites one answer for a profile through a fixed sequence of rules. An opening and a consent
 * promise can be added to the summary, the instructions can be shortened or replaced by guided
 * steps, outside-window buttons become guides, and a re-check button can be appended. The rules
 * look up the base key, so a "guide-" key gets the steps and the re-check of its problem area.
 */
#include "advice/adapt_result.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "advice/context_key.h"
#include "advice/guided_steps.h"
#include "advice/profile_language.h"
#include "core/text.h"

namespace talverine {
namespace {

constexpr std::string_view kAccompaniedOpening = "Je reste avec vous. On fait une seule chose à la fois.";
constexpr std::string_view kConsentPromise = "Rien ne sera modifié sans votre accord.";
// Compared against lowerFrench(summary), so "Rien ne sera modifié", or an upper-case form of it
// already in the summary, stops a second promise.
constexpr std::string_view kConsentMarker = "rien ne sera modifié";
constexpr std::string_view kExplainFirst =
    "Je vous explique d’abord ce que le Talverine a réellement constaté avant de vous proposer quoi que ce soit.";
constexpr std::string_view kGuideLabel = "Me guider ici";
constexpr std::string_view kRecheckLabel = "Recontrôler avec moi";
constexpr std::string_view kStepHintPrefix = "Repère utile : ";
// Longer instructions are cut to their first sentence for users in a hurry.
constexpr size_t kQuickHowMaxBytes = 220;

struct Recheck {
  std::string_view baseKey;
  std::string_view recheckKey;
};

// Maps an answer's base key to the diagnosis that the re-check button reruns, and several areas
// share one: "wifi", "network" and "airplane" all rerun "internet". The search is linear, and a
// key absent here gets no button.
constexpr Recheck kRecheckByKey[] = {
    {"app", "app"},
    {"apps", "app"},
    {"usb", "usb"},
    {"bluetooth", "usb"},
    {"slow", "slow"},
    {"wifi", "internet"},
    {"network", "internet"},
    {"airplane", "internet"},
    {"internet", "internet"},
    {"file", "file"},
    {"documents", "file"},
    {"downloads", "file"},
    {"sound", "sound"},
    {"virus", "virus"},
    {"security", "virus"},
    {"health", "health"},
    {"update", "update"},
    {"backup", "backup"},
    {"camera", "camera"},
    {"printer", "printer"},
    {"printers", "printer"},
    {"storage", "storage"},
    {"display", "display"},
    {"mistake", "mistake"},
    {"microphone", "microphone"},
};

std::string_view recheckKeyFor(std::string_view base) {
  const auto* row = std::find_if(std::begin(kRecheckByKey), std::end(kRecheckByKey),
                                 [base](const Recheck& r) { return r.baseKey == base; });
  return row == std::end(kRecheckByKey) ? std::string_view{} : row->recheckKey;
}

// ASCII lower case plus the Latin-1 capitals (À to Þ), so that a promise already
// written as "RIEN NE SERA MODIFIÉ" is recognised too.
std::string lowerFrench(std::string_view s) {
  std::string out = asciiLower(s);
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    const auto lead = static_cast<unsigned char>(out[i]);
    const auto next = static_cast<unsigned char>(out[i + 1]);
    // Raises the second byte of a two-byte sequence starting 0xC3 by 0x20, so É (C3 89) becomes é
    // (C3 A9). 0x97 is skipped because U+00D7 is the multiplication sign, not a letter.
    if (lead == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
  }
  return out;
}

void addAccompaniedOpening(Result& r) {
  if (r.summary.empty()) {
    r.summary = kAccompaniedOpening;
  } else if (r.summary.find(kAccompaniedOpening) == std::string::npos) {
    r.summary = std::string(kAccompaniedOpening) + "\n\n" + r.summary;
  }
}

void addConsentPromise(Result& r) {
  // A danger answer gets no promise, and the marker test keeps the promise from being written
  // twice.
  if (r.level == "danger" || lowerFrench(r.summary).find(kConsentMarker) != std::string::npos) return;
  if (!r.summary.empty()) r.summary += ' ';
  r.summary += kConsentPromise;
}

// Cutting at a full stop, an ASCII byte, never splits a UTF-8 sequence.
void shortenHow(Result& r) {
  if (r.how.size() <= kQuickHowMaxBytes) return;
  const std::string_view how = r.how;
  // Keeps only the first sentence: the benchmark's how text, over 220 bytes, becomes "Fermez les
  // applications que vous n’utilisez plus." With no full stop, substr takes the whole text and
  // only a dot is appended.
  r.how = std::string(trim(how.substr(0, how.find('.')))) + ".";
}

void turnOutsideWindowsIntoGuides(Result& r) {
  for (Action& a : r.actions) {
    // This rule applies to every profile. Only kind and label change, so the button keeps its
    // other fields; the settings/apps button becomes a guide for apps.
    if (a.kind == "explorer" || a.kind == "settings") {
      a.kind = "guide";
      a.label = kGuideLabel;
    }
  }
}

void addRecheckButton(Result& r, std::string_view base) {
  const std::string_view recheck = recheckKeyFor(base);
  if (recheck.empty()) return;
  const bool hasDiagnose =
      std::any_of(r.actions.begin(), r.actions.end(), [](const Action& a) { return a.kind == "diagnose"; });
  // An answer that already offers a diagnose action keeps that action and gets no second one.
  if (!hasDiagnose) r.actions.push_back({std::string(kRecheckLabel), "diagnose", std::string(recheck)});
}

}  // namespace

Result adaptResult(const std::string& key, Result result, const Profile& profile) {
  const Profile p = normalizeProfile(profile);
  const std::string_view base = baseKey(key);
  const bool accompanied = p.digitalEase == "accompanied";

  // The opening goes in before the promise, so the promise ends up after the original summary
  // text.
  if (accompanied) addAccompaniedOpening(result);
  if (p.guidance == "reassure") addConsentPromise(result);
  if (p.guidance == "quick") shortenHow(result);
  if (p.guidance == "understand" && result.why.empty()) result.why = kExplainFirst;
  result.profileHint = analogyFor(base, p.analogy);
  turnOutsideWindowsIntoGuides(result);
  if (accompanied || p.guidance == "step-by-step" || p.guidance == "reassure") {
    // Steps replace how only when the catalogue has some for this base key and level. Otherwise
    // how stays, already shortened if the guidance is quick.
    std::vector<GuideStep> steps = resultSteps(base, result, p);
    if (!steps.empty()) {
      result.steps = std::move(steps);
      result.how.clear();
    }
  }
  // Reassure profiles get steps but no re-check button.
  if (accompanied || p.guidance == "step-by-step") addRecheckButton(result, base);
  return result;
}

std::string profileStepHint(const std::string& key, const Profile& profile) {
  // Reads the profile as passed, without normalizing it; an empty analogy or "none" gives no hint.
  if (profile.analogy.empty() || profile.analogy == "none") return {};
  std::string comparison = analogyFor(key, profile.analogy);
  if (comparison.empty()) return {};
  return std::string(kStepHintPrefix) + comparison;
}

std::vector<GuideStep> withProfileHint(std::vector<GuideStep> steps, const std::string& key, const Profile& profile) {
  if (steps.empty()) return steps;
  std::string hint = profileStepHint(key, profile);
  // Only the first step gets the comparison; without one, its existing hint stays.
  if (!hint.empty()) steps.front().hint = std::move(hint);
  return steps;
}

}  // namespace talverine
