#include <gtest/gtest.h>

#include <string>

#include "advice/profile_language.h"
#include "advice/trade_vocabulary.h"

namespace talverine {
namespace {

constexpr const char* kTrades[] = {"mechanic", "btp",       "health",  "office", "commerce",
                                   "teaching", "transport", "cooking", "garden", "sport"};

using Field = std::string_view ProfileLexicon::*;

constexpr Field kSentenceFields[] = {
    &ProfileLexicon::slow,   &ProfileLexicon::network,  &ProfileLexicon::device,  &ProfileLexicon::storage,
    &ProfileLexicon::update, &ProfileLexicon::app,      &ProfileLexicon::display, &ProfileLexicon::file,
    &ProfileLexicon::backup, &ProfileLexicon::security, &ProfileLexicon::mistake, &ProfileLexicon::health,
};

std::string labelled(const char* trade, Field field) {
  const ProfileLexicon* lexicon = findLexicon(trade);
  return std::string(lexicon->label) + " — " + std::string(lexicon->*field);
}

TEST(TradeVocabulary, EveryTradeHasALabelAndTwelveComparisons) {
  for (const char* trade : kTrades) {
    SCOPED_TRACE(trade);
    const ProfileLexicon* lexicon = findLexicon(trade);
    ASSERT_NE(lexicon, nullptr);
    EXPECT_FALSE(lexicon->label.empty());
    for (Field field : kSentenceFields) {
      EXPECT_TRUE((lexicon->*field).starts_with("Comme ")) << lexicon->*field;
      EXPECT_TRUE((lexicon->*field).ends_with(".")) << lexicon->*field;
    }
  }
}

TEST(TradeVocabulary, OnlyTheTenTradeKeysAreKnown) {
  for (const char* other : {"none", "", "Sport", "garden ", "jardin"}) EXPECT_EQ(findLexicon(other), nullptr) << other;
}

struct AnalogyCase {
  const char* key;
  const char* analogy;
  Field field;  // null when no comparison is expected
};

// Every key of the comparison table, each with another trade, then the keys
// and trades that must give nothing.
const AnalogyCase kAnalogyCases[] = {
    {"slow", "office", &ProfileLexicon::slow},
    {"wifi", "mechanic", &ProfileLexicon::network},
    {"network", "btp", &ProfileLexicon::network},
    {"internet", "health", &ProfileLexicon::network},
    {"airplane", "transport", &ProfileLexicon::network},
    {"usb", "garden", &ProfileLexicon::device},
    {"sound", "commerce", &ProfileLexicon::device},
    {"camera", "teaching", &ProfileLexicon::device},
    {"printer", "cooking", &ProfileLexicon::device},
    {"printers", "cooking", &ProfileLexicon::device},
    {"bluetooth", "sport", &ProfileLexicon::device},
    {"microphone", "mechanic", &ProfileLexicon::device},
    {"storage", "btp", &ProfileLexicon::storage},
    {"update", "health", &ProfileLexicon::update},
    {"app", "office", &ProfileLexicon::app},
    {"apps", "commerce", &ProfileLexicon::app},
    {"display", "teaching", &ProfileLexicon::display},
    {"file", "transport", &ProfileLexicon::file},
    {"documents", "cooking", &ProfileLexicon::file},
    {"downloads", "garden", &ProfileLexicon::file},
    {"backup", "sport", &ProfileLexicon::backup},
    {"scam", "mechanic", &ProfileLexicon::security},
    {"virus", "btp", &ProfileLexicon::security},
    {"security", "health", &ProfileLexicon::security},
    {"message", "office", &ProfileLexicon::security},
    {"analyse", "commerce", &ProfileLexicon::security},
    {"mistake", "teaching", &ProfileLexicon::mistake},
    {"health", "transport", &ProfileLexicon::health},
    // A guide gets the comparison of its subject.
    {"guide-storage", "garden", &ProfileLexicon::storage},
    {"guide-printers", "office", &ProfileLexicon::device},
    {"guide-", "garden", nullptr},
    {"guide", "garden", nullptr},
    {"guide-guide-slow", "garden", nullptr},
    // Keys are compared exactly.
    {"Slow", "office", nullptr},
    {" slow", "office", nullptr},
    {"internet-box", "office", nullptr},
    {"internet-pc", "office", nullptr},
    {"processes", "office", nullptr},
    {"", "office", nullptr},
    // No trade, or one that is not in the list, gives no comparison.
    {"slow", "none", nullptr},
    {"slow", "", nullptr},
    {"slow", "Sport", nullptr},
    {"slow", "plumber", nullptr},
};

TEST(AnalogyFor, PicksTheTradeSentenceByBaseKey) {
  for (const AnalogyCase& c : kAnalogyCases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.analogy);
    EXPECT_EQ(analogyFor(c.key, c.analogy), c.field ? labelled(c.analogy, c.field) : "");
  }
}

TEST(AnalogyFor, WritesTheLabelAnEmDashAndTheSentence) {
  EXPECT_EQ(analogyFor("slow", "office"),
            "Bureau / administratif — Comme un bureau avec trop de dossiers ouverts à la fois : chaque tâche prend "
            "plus de temps à traiter.");
  EXPECT_TRUE(analogyFor("health", "sport").starts_with("Sport \xE2\x80\x94 Comme "));
}

}  // namespace
}  // namespace talverine
