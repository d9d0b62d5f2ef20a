/*
 * Detects scam cues in a message by reading it once through one shared PhraseFinder, then
 * combining what it found with the message's link hosts. Each phrase kind, the generated pass-on
 * requests and each impersonated organisation are signs of that finder. firstFound gives the
 * offset of each sign's earliest phrase. scamSigns then tests combinations of kinds, checks the
 * organisation named first against the hosts, and looks at each distinct host's disguise. Cues are
 * appended in a fixed order, each with a weight from 1 to 3.
 */
#include "advice/scam_signs.h"

#include <algorithm>
#include <unordered_set>

#include "advice/impersonated_organisations.h"
#include "advice/look_alike.h"
#include "advice/phrase_finder.h"

namespace talverine {
namespace {

// Kinds of phrases the scams without a link are told by; each scam needs
// phrases of two or three kinds.
enum Kind : size_t {
  kVirus,
  kCallRequest,
  kNewNumber,
  kOtherMessenger,
  kCode,
  kPassItOn,
  kBySms,
  kInvestment,
  kGainPromise,
  // The number of kinds, and also the sign of the first organisation: organisation i is sign
  // kKinds + i.
  kKinds
};

// Phrases are folded by MessageWords just like the message, so accents, case and punctuation do
// not matter. "crypto-monnaie" reads "crypto monnaie", and "10% par mois" reads "10 % par mois",
// which "% par mois" matches from its "%" word. All of these are lower case, so none requires a
// capital.
const std::vector<PhraseFinder::Phrase> kKindPhrases{
    {"virus", kVirus},
    {"logiciel malveillant", kVirus},
    {"logiciels malveillants", kVirus},
    {"cheval de troie", kVirus},
    {"ordinateur bloqué", kVirus},
    {"ordinateur est bloqué", kVirus},
    {"ordinateur a été bloqué", kVirus},
    {"ordinateur verrouillé", kVirus},
    {"ordinateur est verrouillé", kVirus},
    {"ordinateur infecté", kVirus},
    {"ordinateur est infecté", kVirus},
    {"pc bloqué", kVirus},
    {"pc est bloqué", kVirus},
    {"pc infecté", kVirus},
    {"pc est infecté", kVirus},
    {"windows bloqué", kVirus},
    {"windows est bloqué", kVirus},
    {"piratage", kVirus},
    {"piraté", kVirus},
    {"infecté", kVirus},

    {"appelez", kCallRequest},
    {"appeler", kCallRequest},
    {"rappelez", kCallRequest},
    {"contactez", kCallRequest},
    {"contacter", kCallRequest},
    {"composez", kCallRequest},
    {"téléphonez", kCallRequest},
    {"support technique", kCallRequest},
    {"assistance technique", kCallRequest},

    {"nouveau numéro", kNewNumber},
    {"nouveau num", kNewNumber},
    {"changé de numéro", kNewNumber},
    {"changer de numéro", kNewNumber},
    {"cassé mon téléphone", kNewNumber},
    {"cassé mon portable", kNewNumber},
    {"perdu mon téléphone", kNewNumber},
    {"perdu mon portable", kNewNumber},
    {"téléphone est cassé", kNewNumber},
    {"portable est cassé", kNewNumber},
    {"téléphone cassé", kNewNumber},
    {"portable cassé", kNewNumber},
    {"téléphone est tombé", kNewNumber},
    {"ancien numéro", kNewNumber},

    {"whatsapp", kOtherMessenger},
    {"whats app", kOtherMessenger},
    {"telegram", kOtherMessenger},
    {"viber", kOtherMessenger},
    {"messenger", kOtherMessenger},
    {"sur signal", kOtherMessenger},

    {"code", kCode},
    {"codes", kCode},
    {"otp", kCode},

    {"sms", kBySms},
    {"texto", kBySms},
    {"textos", kBySms},
    {"par message", kBySms},
    {"par erreur", kBySms},
    {"sur votre téléphone", kBySms},
    {"sur ton téléphone", kBySms},
    {"sur votre portable", kBySms},
    {"sur ton portable", kBySms},
    {"sur votre mobile", kBySms},
    {"sur ton mobile", kBySms},

    {"investissement", kInvestment},
    {"investissements", kInvestment},
    {"investir", kInvestment},
    {"investissez", kInvestment},
    {"placement", kInvestment},
    {"placements", kInvestment},
    {"crypto", kInvestment},
    {"cryptos", kInvestment},
    {"cryptomonnaie", kInvestment},
    {"cryptomonnaies", kInvestment},
    {"crypto-monnaie", kInvestment},
    {"bitcoin", kInvestment},
    {"bitcoins", kInvestment},
    {"trading", kInvestment},
    {"forex", kInvestment},

    {"gains garantis", kGainPromise},
    {"gain garanti", kGainPromise},
    {"rendement garanti", kGainPromise},
    {"rendements garantis", kGainPromise},
    {"rentabilité garantie", kGainPromise},
    {"bénéfices garantis", kGainPromise},
    {"profits garantis", kGainPromise},
    {"sans risque", kGainPromise},
    {"sans aucun risque", kGainPromise},
    {"revenus passifs", kGainPromise},
    {"revenu passif", kGainPromise},
    {"doublez votre", kGainPromise},
    {"doubler votre", kGainPromise},
    {"doublez vos", kGainPromise},
    {"doubler vos", kGainPromise},
    {"multipliez votre", kGainPromise},
    {"multiplier votre", kGainPromise},
    {"% par mois", kGainPromise},
    {"% par semaine", kGainPromise},
    {"% par jour", kGainPromise},
    {"% garantis", kGainPromise},
    {"gagnez jusqu’à", kGainPromise},
    {"gagner jusqu’à", kGainPromise},
    {"devenez riche", kGainPromise},
    {"argent facile", kGainPromise},
};

// "Envoyez-moi", "renvoie-le-moi", "me le transmettre", "m’envoyer": asking
// for something to be passed on to the sender. "Ne le communiquez à
// personne", the warning real services print, is none of them.
constexpr std::string_view kPassOnOrders[]{
    "envoie",  "envoyez",    "renvoie",     "renvoyez", "transmets", "transmettez", "donne",
    "donnez",  "communique", "communiquez", "dis",      "dites",     "transfère",   "transférez",
    "partage", "partagez",   "redonne",     "redonnez", "lis",       "lisez",
};
// Attached by hyphen to an order, and MessageWords turns the hyphen into a space: "renvoyez" with
// "-le-moi" becomes the phrase "renvoyez le moi".
constexpr std::string_view kToMe[]{"-moi", "-nous", "-le-moi", "-le-nous", "-la-moi"};
constexpr std::string_view kPassOnVerbs[]{
    "envoyer", "renvoyer", "transmettre", "donner", "communiquer", "dire", "transférer", "partager", "redonner", "lire",
};
// Put before an infinitive. The apostrophe also separates words, so "m’" with "envoyer" is matched
// as "m envoyer". With 20 orders times 5 endings and 10 verbs times 6 prefixes, 160 phrases are
// generated.
constexpr std::string_view kMeBefore[]{"me ", "nous ", "me le ", "nous le ", "me l’", "m’"};

/// Every phrase: the kinds' above, the generated requests to pass something on,
/// then each organisation's words under the sign kKinds + its index.
PhraseFinder buildFinder() {
  // The Phrase entries only view these strings, so the strings must live until PhraseFinder has
  // copied each folded phrase into its own map, which happens inside its constructor.
  std::vector<std::string> generated;
  for (const std::string_view order : kPassOnOrders) {
    for (const std::string_view me : kToMe) generated.push_back(std::string(order) + std::string(me));
  }
  for (const std::string_view verb : kPassOnVerbs) {
    for (const std::string_view me : kMeBefore) generated.push_back(std::string(me) + std::string(verb));
  }
  std::vector<PhraseFinder::Phrase> phrases = kKindPhrases;
  for (const std::string& phrase : generated) phrases.push_back({phrase, kPassItOn});
  const auto organisations = impersonatedOrganisations();
  for (size_t i = 0; i < organisations.size(); ++i) {
    for (const std::string_view word : organisations[i].words) phrases.push_back({word, kKinds + i});
  }
  return PhraseFinder(phrases);
}

// Built before main runs, so before the server accepts any request.
const PhraseFinder kFinder = buildFinder();

// Ten digits starting with 0 and a non-zero second digit ("0612345678"), or eleven starting with
// 33 and a non-zero third digit. For example, "+33 6 12 34 56 78" gives "33612345678", since the
// plus is a separator.
bool isPhoneNumber(std::string_view digits) {
  return (digits.size() == 10 && digits[0] == '0' && digits[1] != '0') ||
         (digits.size() == 11 && digits.starts_with("33") && digits[2] != '0');
}

/// True when the words hold a French telephone number: ten digits from a 0
/// ("06 12 34 56 78", "0 800 123 456") or 33 and nine digits ("+33 6 12…").
bool holdsPhoneNumber(const MessageWords& words) {
  const std::string_view folded = words.folded();
  // Every folded word ends with a space, so find never returns npos here, and after the last word
  // start reaches the size.
  for (size_t start = 0; start < folded.size(); start = folded.find(' ', start) + 1) {
    // The digits of the words from `start` on, while the words are numbers.
    std::string digits;
    // Digits are checked at each word end, so a number split into groups matches as soon as the
    // groups add up to a whole number. A word with any other character, or more than eleven
    // digits, ends the attempt from this start.
    for (size_t at = start; at < folded.size() && digits.size() <= 11; ++at) {
      const char c = folded[at];
      if (c == ' ') {
        if (isPhoneNumber(digits)) return true;
      } else if (c >= '0' && c <= '9') {
        digits += c;
      } else {
        break;
      }
    }
  }
  return false;
}

}  // namespace

std::vector<ScamSign> scamSigns(std::string_view text, std::span<const std::string> hosts) {
  const MessageWords words(text);
  const std::vector<size_t> first = kFinder.firstFound(words);
  const auto has = [&](Kind kind) { return first[kind] != std::string_view::npos; };
  std::vector<ScamSign> signs;

  // The organisation named first, when a link leads to none of the named ones' sites.
  const auto organisations = impersonatedOrganisations();
  const Organisation* named = nullptr;
  size_t namedAt = std::string_view::npos;
  for (size_t i = 0; i < organisations.size(); ++i) {
    // The comparison is strict, so the earliest named organisation wins, and on a tie the lower
    // index wins.
    if (first[kKinds + i] < namedAt) {
      named = &organisations[i];
      namedAt = first[kKinds + i];
    }
  }
  // A host counts as official when it belongs to any organisation the message names, not only the
  // first one.
  const auto officialForNamed = [&](const std::string& host) {
    for (size_t i = 0; i < organisations.size(); ++i) {
      if (first[kKinds + i] != std::string_view::npos && isOfficialHost(organisations[i], host)) return true;
    }
    return false;
  };
  // all_of over no hosts is true, so a message without links never gets this cue.
  if (named && !std::ranges::all_of(hosts, officialForNamed)) {
    signs.push_back({3, "le lien ne mène pas au site officiel " + std::string(named->name)});
  }

  LookAlike imitation;
  bool specialLetters = false;
  bool shortener = false;
  std::unordered_set<std::string_view> seen;
  for (const std::string& host : hosts) {
    // A host repeated in the links is judged only once; the views point into hosts, which outlives
    // the set.
    if (!seen.insert(host).second) continue;
    const LookAlike found = lookAlike(host);
    switch (found.disguise) {
      case Disguise::imitation:
        // Only the first imitating host, in link order, is kept and named in the cue.
        if (imitation.disguise == Disguise::none) imitation = found;
        break;
      case Disguise::specialLetters:
        specialLetters = true;
        break;
      case Disguise::shortener:
        shortener = true;
        break;
      case Disguise::none:
        break;
    }
  }
  if (imitation.disguise == Disguise::imitation) {
    signs.push_back({2, "l’adresse du lien ressemble à " + std::string(imitation.imitated) + " sans être ce site"});
  }
  if (specialLetters) {
    signs.push_back({2, "l’adresse du lien est écrite avec des caractères spéciaux qui peuvent imiter un site connu"});
  }
  if (shortener) signs.push_back({1, "le lien est raccourci et cache le site vers lequel il mène"});

  // Each scam without a link needs phrases of all its kinds, anywhere in the message and in any
  // order; the virus call also needs a French number.
  if (has(kCode) && has(kPassItOn) && has(kBySms)) {
    signs.push_back({3, "il vous demande de transmettre un code reçu par SMS"});
  }
  if (has(kVirus) && has(kCallRequest) && holdsPhoneNumber(words)) {
    signs.push_back({2, "il vous demande d’appeler un numéro à cause d’un virus ou d’un ordinateur bloqué"});
  }
  if (has(kNewNumber) && has(kOtherMessenger)) {
    signs.push_back(
        {2, "il se présente comme un proche qui a changé de numéro et vous demande d’écrire sur une autre messagerie"});
  }
  if (has(kInvestment) && has(kGainPromise)) signs.push_back({2, "il promet des gains pour un placement"});
  return signs;
}

}  // namespace talverine
