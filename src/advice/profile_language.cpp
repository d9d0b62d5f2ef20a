/*
 * Turns a context key and a trade name into one sentence. findLexicon picks the trade's
 * ProfileLexicon, and the key, reduced by baseKey, is looked up in a fixed table that names which
 * lexicon field answers it. That field is then joined to the trade's label. Several keys share one
 * field, so this table is the only place that ties keys to comparisons.
 */
#include "advice/profile_language.h"

#include <algorithm>
#include <iterator>

#include "advice/context_key.h"
#include "advice/trade_vocabulary.h"

namespace talverine {
namespace {

using LexiconField = std::string_view ProfileLexicon::*;

struct KeyField {
  std::string_view key;
  // Pointer to one string_view member of ProfileLexicon, read through ->* once the trade is known.
  LexiconField field;
};

// "printers", the printer guide's key, shares the comparison of "printer" as it
// shares its answer and its re-check.
constexpr KeyField kFieldByKey[] = {
    {"slow", &ProfileLexicon::slow},        {"wifi", &ProfileLexicon::network},
    {"network", &ProfileLexicon::network},  {"internet", &ProfileLexicon::network},
    {"airplane", &ProfileLexicon::network}, {"usb", &ProfileLexicon::device},
    {"sound", &ProfileLexicon::device},     {"camera", &ProfileLexicon::device},
    {"printer", &ProfileLexicon::device},   {"printers", &ProfileLexicon::device},
    {"bluetooth", &ProfileLexicon::device}, {"microphone", &ProfileLexicon::device},
    {"storage", &ProfileLexicon::storage},  {"update", &ProfileLexicon::update},
    {"app", &ProfileLexicon::app},          {"apps", &ProfileLexicon::app},
    {"display", &ProfileLexicon::display},  {"file", &ProfileLexicon::file},
    {"documents", &ProfileLexicon::file},   {"downloads", &ProfileLexicon::file},
    {"backup", &ProfileLexicon::backup},    {"scam", &ProfileLexicon::security},
    {"virus", &ProfileLexicon::security},   {"security", &ProfileLexicon::security},
    {"message", &ProfileLexicon::security}, {"analyse", &ProfileLexicon::security},
    {"mistake", &ProfileLexicon::mistake},  {"health", &ProfileLexicon::health},
};

}  // namespace

std::string analogyFor(std::string_view key, std::string_view analogy) {
  const ProfileLexicon* lexicon = findLexicon(analogy);
  if (lexicon == nullptr) return {};
  const std::string_view base = baseKey(key);
  // Linear, exact and case-sensitive scan of the twenty-eight rows; a base of "wifi" lands on the
  // network field, as "internet" and "airplane" do.
  const auto* row =
      std::find_if(std::begin(kFieldByKey), std::end(kFieldByKey), [base](const KeyField& r) { return r.key == base; });
  if (row == std::end(kFieldByKey)) return {};
  const std::string_view sentence = lexicon->*(row->field);
  // An empty field gives no comparison rather than a label with nothing after it.
  if (sentence.empty()) return {};
  return std::string(lexicon->label) + " — " + std::string(sentence);
}

}  // namespace talverine
