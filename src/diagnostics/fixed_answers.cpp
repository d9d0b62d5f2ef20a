/*
 * Holds the prewritten answers as a static table of rows and turns the row whose key matches into
 * a fresh Result. Each action is copied as label, kind and value, with one change: a value of kind
 * "url" is passed with the settings to supportUrl. The support-site address is therefore built at
 * each call from the settings, not stored in the table. Keys are compared exactly, and a miss
 * yields nothing so that the caller can pick its own fallback.
 */
#include "diagnostics/fixed_answers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/support_site.h"

namespace talverine {
namespace {

// Shared label of the buttons that send the user on to the support site with a context in the
// query.
constexpr std::string_view kContinueWithMorvelan = "Continuer avec Morvelan";

/// For kind "url" the value is a path and query on the support site.
struct ActionRow {
  std::string_view label;
  std::string_view kind;
  std::string_view value;
};

// One prewritten answer. The actions become the answer's buttons in the order written, and the
// level is one of the verdict words also used by the measurements.
struct FixedRow {
  std::string_view key;
  std::string_view level;
  std::string_view title;
  std::string_view summary;
  std::string_view why;
  std::vector<ActionRow> actions;
};

// Built once on the first call as a function-local static and never changed afterwards. Its
// string_views only view literals, so fixedAnswer copies every field into owning strings.
const std::vector<FixedRow>& fixedRows() {
  // A "diagnose" action's value is a context key that goes back through the dispatcher. "internet"
  // and "health" run measurements, while "internet-box" and "internet-pc" land on rows here. The
  // "app" and "usb" rows point at their own key, so pressing that button shows the same answer
  // again. "compose" values name what the text is about, and the test kinds carry no value.
  static const std::vector<FixedRow> rows{
      {"internet-box",
       "check",
       "On redémarre la box ensemble",
       "Je vous guide une étape à la fois. Vous n’avez aucun menu à chercher.",
       "Si aucun appareil n’a Internet, la box ou la connexion du fournisseur est une cause probable.",
       {{"Recontrôler Internet après le redémarrage", "diagnose", "internet"}}},
      {"internet-pc",
       "check",
       "Le problème semble limité à cet ordinateur",
       "Puisqu’un autre appareil a Internet, la box fonctionne probablement.",
       "Cela permet d’éviter de redémarrer inutilement toute la connexion.",
       {{"Recontrôler avec moi", "diagnose", "internet"},
        {kContinueWithMorvelan, "url", "/verifier?source=talverine&contexte=internet-pc"}}},
      {"printer",
       "unknown",
       "On vérifie l’imprimante ensemble",
       "Talverine vous guide ici, puis vous pouvez lancer une page de test.",
       "Une imprimante peut être simplement éteinte, manquer de papier ou attendre une action.",
       {{"Imprimer une page de test", "print-test", ""}}},
      {"sound",
       "unknown",
       "On teste le son ici",
       "Je peux jouer un son de test dans Talverine.",
       "S’il est audible, les haut-parleurs et la sortie audio fonctionnent au moins pour Talverine.",
       {{"Jouer un son de test", "sound-test", ""}}},
      {"camera",
       "unknown",
       "On teste la caméra ici",
       "La vidéo reste dans Talverine et n’est pas envoyée sur Internet.",
       "Voir l’image permet de savoir immédiatement si la caméra répond.",
       {{"Tester ma caméra", "camera-test", ""}}},
      {"microphone",
       "unknown",
       "On teste le microphone ici",
       "Une barre bougera si le micro vous entend. Aucun son n’est envoyé sur Internet.",
       "Cela permet de vérifier le micro directement ici.",
       {{"Tester mon microphone", "microphone-test", ""}}},
      {"update",
       "check",
       "Un redémarrage ou une mise à jour peut être en attente",
       "Je ne déclenche rien sans votre accord.",
       "Une mise à jour peut avoir besoin de fermer puis rouvrir l’ordinateur.",
       {{"Recontrôler plus tard", "diagnose", "health"}}},
      {"app",
       "check",
       "Une application semble bloquée",
       "Ne cliquez pas plusieurs fois au même endroit.",
       "Multiplier les clics peut ajouter des actions en attente et donner l’impression que le blocage empire.",
       {{"Recontrôler la situation", "diagnose", "app"}}},
      {"display",
       "check",
       "L’affichage a changé",
       "On va d’abord voir si le problème touche tout l’écran ou seulement une application.",
       "Une mauvaise taille d’affichage n’est pas forcément une panne.",
       {{"Agrandir seulement Talverine", "local-large-text", "1"},
        {kContinueWithMorvelan, "url", "/verifier?source=talverine&contexte=affichage"}}},
      {"file",
       "unknown",
       "Je peux chercher avec vous",
       "Vous me donnez seulement un mot dont vous vous souvenez. Talverine regarde les noms de fichiers dans vos "
       "dossiers personnels, pas leur contenu.",
       "Vous n’avez pas besoin de connaître l’endroit où le fichier est rangé.",
       {{"Chercher un document ou une photo", "file-search", ""}}},
      {"usb",
       "unknown",
       "On vérifie l’appareil branché",
       "On commence ici par les vérifications simples et sans risque.",
       "Un câble, un port ou l’appareil lui-même peuvent être en cause.",
       {{"Recontrôler après l’avoir rebranché", "diagnose", "usb"}}},
      {"message",
       "unknown",
       "Montrez-moi le message",
       "Copiez seulement le texte que vous ne comprenez pas dans la grande zone de l’accueil.",
       "Je peux l’expliquer sans accéder à vos autres fenêtres ni à vos fichiers.",
       {{"Copier le texte du message", "compose", "message"}}},
      {"scam",
       "check",
       "On vérifie avant de cliquer ou de payer",
       "Copiez seulement le message reçu. Ne cliquez sur rien pendant la vérification.",
       "Une arnaque peut ressembler à un vrai message.",
       {{"Analyser ce message ici", "compose", "scam"},
        {kContinueWithMorvelan, "url", "/verifier?source=talverine&contexte=message-suspect"}}},
      {"mistake",
       "check",
       "On vérifie avant de corriger quoi que ce soit",
       "Ne supprimez rien et ne changez aucun réglage dans la précipitation.",
       "Une action supplémentaire peut parfois compliquer un problème qui était encore simple.",
       {{"Décrire ce que j’ai fait", "compose", "message"},
        {kContinueWithMorvelan, "url", "/verifier?source=talverine&contexte=erreur"}}},
  };
  return rows;
}

}  // namespace

std::optional<Result> fixedAnswer(std::string_view key, const Settings& settings) {
  const auto& rows = fixedRows();
  // A linear search over the rows. The first row with an equal key wins.
  const auto row = std::find_if(rows.begin(), rows.end(), [key](const FixedRow& r) { return r.key == key; });
  // An unmatched key gives nothing here, and the caller chooses what to answer instead.
  if (row == rows.end()) return std::nullopt;
  Result r;
  r.level = row->level;
  r.title = row->title;
  r.summary = row->summary;
  r.why = row->why;
  for (const auto& a : row->actions) {
    // Example: the internet-pc row's "/verifier?source=talverine&contexte=internet-pc" goes
    // through supportUrl with the settings. Other kinds keep their value as written, such as
    // "internet" for diagnose or "1" for local-large-text.
    const std::string value = a.kind == "url" ? supportUrl(settings, a.value) : std::string(a.value);
    r.actions.push_back({std::string(a.label), std::string(a.kind), value});
  }
  return r;
}

}  // namespace talverine
