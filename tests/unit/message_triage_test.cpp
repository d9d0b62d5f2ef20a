/*
 * Checks analyzeText, which looks for four kinds of scam cue in a message: urgency, a code or
 * sensitive data, money, and a link. It turns the set found into a level, fixed French title,
 * summary and advice, and one action pointing at the support site from the settings. supportSite
 * builds those settings and cues builds the expected 'why' sentence. Later tests fix whole-word
 * matching, counting each cue once, blank input and triageInput's cut of long text.
 */
#include "advice/message_triage.h"

#include <gtest/gtest.h>

#include <string>

namespace talverine {
namespace {

// Cue texts in the fixed order the 'why' sentence lists them: urgency, sensitive, payment, link,
// whatever order the message uses.
constexpr const char* kUrgency = "le message cherche à vous faire agir rapidement";
constexpr const char* kSensitive = "il parle d’un code, d’un accès ou d’une information sensible";
constexpr const char* kPayment = "il concerne un paiement, un virement ou une demande financière";
constexpr const char* kLink = "il contient un lien à ouvrir";

// The default port 443 is left out of the support address, while other ports are written, as the
// 8443 case shows.
Settings supportSite(int port = 443) {
  Settings s;
  s.supportHost = "localhost";
  s.supportPort = port;
  return s;
}

std::string cues(std::initializer_list<const char*> parts) {
  std::string out;
  // For example, cues({kUrgency, kLink}) gives the urgency text, ' ; ', the link text and a final
  // '.'.
  for (const char* p : parts) out += (out.empty() ? "" : " ; ") + std::string(p);
  return out + ".";
}

struct LevelCase {
  const char* patterns;
  const char* text;
  const char* level;
  std::string why;
};

TEST(MessageTriage, LevelFollowsTheWeightedPatternsFound) {
  // Any single cue, or any pair among urgency, payment and link, gives 'check'. A sensitive cue
  // with any other cue, or urgency with both payment and link, gives 'danger'.
  const LevelCase cases[] = {
      {"U", "C’est urgent, répondez.", "check", cues({kUrgency})},
      {"S", "Votre code arrive.", "check", cues({kSensitive})},
      {"P", "Votre colis est arrivé.", "check", cues({kPayment})},
      {"L", "Voir https://exemple.test/a", "check", cues({kLink})},
      {"UP", "Amende à payer.", "check", cues({kUrgency, kPayment})},
      {"UL", "Compte suspendu : http://x.test", "check", cues({kUrgency, kLink})},
      {"PL", "Suivi de livraison sur www.exemple.test", "check", cues({kPayment, kLink})},
      {"SU", "URGENT : donnez votre code", "danger", cues({kUrgency, kSensitive})},
      {"SP", "Votre IBAN pour le remboursement", "danger", cues({kSensitive, kPayment})},
      {"SL", "Mot de passe à saisir sur www.exemple.test", "danger", cues({kSensitive, kLink})},
      {"UPL", "Dernière chance : facture sur https://x.test", "danger", cues({kUrgency, kPayment, kLink})},
      {"USPL", "Immédiat : carte bancaire, virement, www.x.test", "danger",
       cues({kUrgency, kSensitive, kPayment, kLink})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.patterns);
    const Result r = analyzeText(c.text, supportSite());
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.why, c.why);
    ASSERT_EQ(r.actions.size(), 1u);
    // Every flagged answer offers exactly one action, a URL to the support site's /verifier page.
    EXPECT_EQ(r.actions[0], (Action{"Faire vérifier avec Morvelan", "url", "https://localhost/verifier"}));
  }
}

TEST(MessageTriage, AnswersCarryTheirTemplates) {
  const Result danger = analyzeText("urgent code", supportSite());
  EXPECT_EQ(danger.title, "Ce message mérite une forte prudence");
  EXPECT_EQ(danger.summary, "Plusieurs signes courants d’arnaque sont présents.");
  EXPECT_EQ(danger.how,
            "Ne cliquez pas, ne payez pas et ne communiquez aucun code. Vérifiez l’organisme par son site ou son "
            "numéro officiel.");

  const Result check = analyzeText("colis", supportSite(8443));
  EXPECT_EQ(check.title, "Ce message mérite une vérification");
  EXPECT_EQ(check.summary, "Je vois au moins un élément qui justifie de vérifier avant d’agir.");
  EXPECT_EQ(check.how,
            "Passez par le site ou le numéro officiel de l’organisme au lieu d’utiliser le lien du message.");
  EXPECT_EQ(check.actions.at(0).value, "https://localhost:8443/verifier");

  // A message with no cue gets level 'unknown' and cautious wording; the whole Result is compared,
  // so every other field must stay at its default.
  Result noSign;
  noSign.level = "unknown";
  noSign.title = "Je ne vois pas de signe évident dans ce texte";
  noSign.summary = "Cela ne suffit pas pour garantir que le message est authentique.";
  noSign.why = "Un message frauduleux peut être très bien rédigé et ne contenir aucun mot typique.";
  noSign.how =
      "Si le message vous demande une action importante, vérifiez l’expéditeur par un canal officiel avant d’agir.";
  EXPECT_EQ(analyzeText("Bonjour, on se voit dimanche ?", supportSite()), noSign);
}

TEST(MessageTriage, BlankTextGetsTheNoTextAnswer) {
  Result noText;
  noText.level = "unknown";
  noText.title = "Je n’ai pas de texte à analyser";
  noText.summary = "Copiez seulement le message qui vous inquiète.";
  noText.how = "Ne copiez jamais un mot de passe, un code SMS ou un numéro complet de carte bancaire.";
  // Empty text and text made only of spaces, tabs and line ends all count as blank.
  for (const char* text : {"", "   ", " \t\r\n "}) {
    EXPECT_EQ(analyzeText(text, supportSite()), noText) << '"' << text << '"';
  }
}

TEST(MessageTriage, WholeWordsWithAccentedLettersInAnyCase) {
  struct Case {
    const char* text;
    bool urgencyOrSensitiveFound;
  };
  // A word counts only when neither neighbour is a letter (accented ones included), a digit or an
  // underscore. Case does not matter, and 'derniere' without its accent still matches.
  const Case cases[] = {
      {"IMMÉDIAT", true},     {"Immédiat", true},   {"compte bloqué aujourd’hui", true}, {"compte BLOQUÉ.", true},
      {"une pénalité", true}, {"PÉNALITÉ!", true},  {"DERNIÈRE CHANCE", true},           {"derniere chance", true},
      {"le CODE", true},      {"les codes", false},  // followed by a letter
      {"débloqué", false},                           // preceded by an accented letter
      {"bloquée", false},                            // followed by a letter
      {"codeé", false},                              // followed by an accented letter
      {"urgent_", false},                            // an underscore is part of a word
      {"code2", false},                              // so is a digit
      {"«urgent»", true},                            // guillemets are not
      {"pénalités", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(analyzeText(c.text, supportSite()).level == "check", c.urgencyOrSensitiveFound) << c.text;
  }
}

TEST(MessageTriage, EachPatternCountsOnceAndLinksMatchInsideWords) {
  const Result r = analyzeText("www.a.test puis www.b.test et www.c.test", supportSite());
  EXPECT_EQ(r.level, "check");
  EXPECT_EQ(r.why, cues({kLink}));
  EXPECT_EQ(analyzeText("voirwww.x.test", supportSite()).why, cues({kLink}));
  EXPECT_EQ(analyzeText("xhttps://y", supportSite()).why, cues({kLink}));
  EXPECT_EQ(analyzeText("colis colis facture", supportSite()).why, cues({kPayment}));
}

TEST(MessageTriage, BytesThatAreNotUtf8AreSearchedAroundWithoutFailing) {
  // The invalid bytes around 'urgent' are skipped and the word is still found.
  EXPECT_EQ(analyzeText("\xff\xfe urgent \xc3", supportSite()).why, cues({kUrgency}));
}

TEST(TriageInput, SearchesOnlyTheFirstTwelveThousandBytesCutAtACharacter) {
  // 11999 bytes of two-byte letters and one space: the cut must not split "é".
  const std::string padding = std::string(1, 'x') + [] {
    std::string s;
    for (int i = 0; i < 5999; ++i) s += "é";
    return s;
  }();
  // One 'x' plus 5999 two-byte letters make these 11999 bytes, leaving one byte of room under the
  // 12000-byte limit.
  ASSERT_EQ(padding.size(), 11999u);
  const std::string text = "  " + padding + "é colis  ";
  // The two leading spaces are trimmed before counting, so the search ends right after the padding
  // and the later 'colis' is never seen.
  const std::string_view searched = triageInput(text);
  EXPECT_EQ(searched, padding);  // the last "é" would end at byte 12001
  EXPECT_EQ(analyzeText(searched, supportSite()).level, "unknown");

  // The same cue placed first stays within the limit and is found.
  const std::string early = "colis " + padding;
  EXPECT_EQ(analyzeText(triageInput(early), supportSite()).level, "check");
  // Short text is only trimmed at both ends.
  EXPECT_EQ(triageInput(" court "), "court");
}

}  // namespace
}  // namespace talverine
