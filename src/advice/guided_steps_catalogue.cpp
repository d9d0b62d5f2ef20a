/*
 * Holds the fixed guided walk-throughs and hands them out as a read-only span: one step list per
 * base key and, for some keys, per answer level. resultSteps takes the first entry whose key
 * matches and whose level list accepts the answer's level, then copies its texts, so nothing here
 * is ever modified. An entry with an empty level list accepts every level, so a key's
 * level-specific entries must sit before its catch-all entry. Steps carry no hint here; the
 * profile's comparison is put on the first step after copying.
 */
#include "advice/guided_steps_catalogue.h"

namespace talverine {
namespace {

// Compiled into read-only data, shared by every request without a lock.
// Step texts name buttons and cards by their visible labels: keep them in step
// with the answers and the page when either changes.

constexpr CatalogueStep kAppSteps[] = {
    {.title = "N’appuyez pas plusieurs fois",
     .text = "Laissez l’application tranquille pendant environ une minute. Si elle reste bloquée, dites-moi son nom "
             "dans la zone « Qu’est-ce qui vous arrive ? ». Talverine vous proposera la suite sans fermer tout votre "
             "ordinateur.",
     .button = "J’ai attendu"},
};

// Served for the base key "usb" only. Answers for "bluetooth" rerun the "usb" check but have no
// entry of their own, so they get no steps.
constexpr CatalogueStep kUsbSteps[] = {
    {.title = "On teste la connexion de l’appareil",
     .text = "Débranchez l’appareil, attendez cinq secondes, puis rebranchez-le une seule fois. S’il existe un autre "
             "port identique, vous pouvez l’essayer sans forcer.",
     .button = "C’est fait"},
};

// Only base key "file" reaches these steps; "documents" and "downloads" share its re-check but not
// its walk-through, because lookup is by exact key.
constexpr CatalogueStep kFileSteps[] = {
    {.title = "Dites-moi seulement un mot",
     .text = "Pensez à un mot du nom du fichier : par exemple « facture », « assurance », « vacances » ou le nom d’une "
             "personne. Appuyez ensuite sur « Chercher un document ou une photo ». Talverine cherchera les noms de "
             "fichiers pour vous.",
     .button = "Je vais écrire un mot"},
};

// Chosen for "slow" only at level danger or check, because this entry comes before the catch-all
// "slow" entry. The last step names the button that addRecheckButton appends for accompanied and
// step-by-step profiles when the answer has no diagnose action.
constexpr CatalogueStep kSlowDangerOrCheckSteps[] = {
    {.title = "Je vous montre ce qui ralentit",
     .text = "Regardez les deux premières courbes juste en dessous. Une courbe proche du haut signifie que "
             "l’ordinateur manque de marge. Vous n’avez rien à chercher ailleurs.",
     .button = "J’ai regardé"},
    {.title = "Fermez seulement ce dont vous n’avez plus besoin",
     .text =
         "Regardez les applications déjà ouvertes en bas de votre écran. Fermez-en une ou deux que vous n’utilisez "
         "plus maintenant. Si un document est en cours de rédaction, enregistrez-le avant de fermer son application.",
     .button = "C’est fait"},
    {.title = "Je mesure à nouveau",
     .text = "Appuyez sur le bouton « Recontrôler avec moi » juste sous le diagnostic. Talverine fera les mêmes "
             "mesures et vous dira si la situation s’améliore.",
     .button = "Je continue"},
};

// Reached for "slow" at any other level, such as "good", through the catch-all entry that follows
// the danger/check one.
constexpr CatalogueStep kSlowOtherLevelSteps[] = {
    {.title = "Je ne vois pas de surcharge importante",
     .text = "Si une seule application semble lente, fermez uniquement cette application puis rouvrez-la. Si tout "
             "l’ordinateur reste lent, revenez sur « Mon ordinateur est lent » pour refaire la mesure.",
     .button = "D’accord"},
};

// A single step for base key "sound"; its hint comes only from the profile after copying.
constexpr CatalogueStep kSoundSteps[] = {
    {.title = "On teste le son sans quitter Talverine",
     .text = "Appuyez sur le bouton « Jouer un son de test ». Vous devriez entendre deux petits sons. Si vous les "
             "entendez, dites-le ensuite dans la zone de message si votre application reste muette.",
     .button = "D’accord"},
};

// Two steps, shown in this order; "security" answers share the "virus" re-check key but not these
// steps.
constexpr CatalogueStep kVirusSteps[] = {
    {.title = "Je vérifie votre protection ici",
     .text = "Les cartes juste en dessous montrent si la protection de l’ordinateur répond. Vous n’avez pas à ouvrir "
             "une autre fenêtre.",
     .button = "J’ai regardé"},
    {.title = "Vous pouvez lancer une vérification",
     .text = "Si vous êtes encore inquiet, appuyez sur « Lancer une analyse rapide ». Talverine utilise la protection "
             "déjà présente sur l’ordinateur et vous montre l’avancement ici.",
     .button = "D’accord"},
};

// One step for the "health" summary answer.
constexpr CatalogueStep kHealthSteps[] = {
    {.title = "Choisissez le point qui vous inquiète",
     .text = "Les cartes du bilan montrent la vitesse, la place disponible, Internet et la protection. Appuyez sur la "
             "carte qui vous semble préoccupante : Talverine vous expliquera ce qu’il a réellement mesuré.",
     .button = "D’accord"},
};

// One step for "update"; as in the other lists, waitSeconds is left at its default.
constexpr CatalogueStep kUpdateSteps[] = {
    {.title = "Avant tout redémarrage",
     .text = "Enregistrez le document ou le travail que vous avez ouvert. Talverine ne redémarre pas votre ordinateur "
             "à votre place sans vous demander.",
     .button = "C’est enregistré"},
};

// One step for base key "backup".
constexpr CatalogueStep kBackupSteps[] = {
    {.title = "Choisissez un document important",
     .text = "Pensez à un document que vous ne voudriez surtout pas perdre. Talverine vous dira ensuite si un "
             "emplacement de copie automatique est visible sur cet ordinateur.",
     .button = "J’en ai choisi un"},
};

// One step for base key "camera".
constexpr CatalogueStep kCameraSteps[] = {
    {.title = "On teste la caméra ici",
     .text = "Appuyez sur « Tester ma caméra ». Si une question d’autorisation apparaît, choisissez « Autoriser ». "
             "Votre image restera sur cet ordinateur et ne sera pas envoyée à Morvelan.",
     .button = "D’accord"},
};

// Three steps kept in this order: look at the printer, then the paper, then a test page.
// "printers" reruns the "printer" check but has no entry here.
constexpr CatalogueStep kPrinterSteps[] = {
    {.title = "Regardez l’imprimante",
     .text = "Vérifiez qu’elle est allumée. Si elle affiche un message ou un voyant rouge, notez simplement ce que "
             "vous voyez.",
     .button = "C’est vérifié"},
    {.title = "Vérifiez le papier",
     .text = "Regardez s’il y a du papier et si aucune feuille n’est coincée. Ne démontez rien.",
     .button = "C’est vérifié"},
    {.title = "Faites un essai",
     .text = "Appuyez sur « Imprimer une page de test ». Une petite fenêtre s’ouvrira avec la liste des imprimantes. "
             "Choisissez le nom de la vôtre, puis appuyez sur « Imprimer ».",
     .button = "Je suis prêt"},
};

// One step for base key "storage".
constexpr CatalogueStep kStorageSteps[] = {
    {.title = "Je vous montre la place restante",
     .text = "Regardez le bloc « Place pour vos fichiers ». Talverine mesure la place disponible mais ne supprime "
             "aucun fichier tout seul.",
     .button = "J’ai regardé"},
};

// One step for base key "display".
constexpr CatalogueStep kDisplaySteps[] = {
    {.title = "Regardez si le problème touche tout l’écran",
     .text = "Comparez Talverine avec les autres éléments visibles sur l’écran. Si tout paraît trop grand ou trop "
             "petit, dites « tout l’écran est trop grand » dans la zone de message. Si seul Talverine vous gêne, "
             "utilisez le bouton « Agrandir seulement Talverine ».",
     .button = "J’ai regardé"},
};

// One step for base key "mistake".
constexpr CatalogueStep kMistakeSteps[] = {
    {.title = "Ne faites rien d’autre pour le moment",
     .text = "Décrivez simplement ce que vous avez fait : lien ouvert, fichier lancé, paiement, code communiqué ou "
             "autre. Ne supprimez rien et ne modifiez aucun réglage tant que nous n’avons pas compris la situation.",
     .button = "D’accord"},
};

// Used for "internet" only at level danger, since its entry precedes the check and catch-all ones;
// the second step names the re-check button.
constexpr CatalogueStep kInternetDangerSteps[] = {
    {.title = "Je ne vois pas de connexion active",
     .text =
         "Si votre ordinateur est relié par un câble, regardez simplement si le câble est bien enfoncé dans "
         "l’ordinateur et dans la box. S’il n’y a pas de câble, ne changez aucun réglage : passez à l’étape suivante.",
     .button = "J’ai vérifié"},
    {.title = "Je vérifie de nouveau",
     .text = "Appuyez sur « Recontrôler avec moi ». Talverine refera le test tout seul.",
     .button = "Je continue"},
};

// Used for "internet" at level check: its entry follows the danger one and precedes the catch-all.
constexpr CatalogueStep kInternetCheckSteps[] = {
    {.title = "On vérifie si le problème touche toute la maison",
     .text = "Prenez votre téléphone, sans couper son Wi‑Fi, et essayez d’ouvrir un site que vous connaissez. S’il ne "
             "fonctionne pas non plus, le problème vient probablement de la box ou de la ligne Internet.",
     .button = "J’ai essayé"},
};

// The "internet" catch-all for every other level; it has to stay after the danger and check
// entries, or it would shadow them.
constexpr CatalogueStep kInternetOtherLevelSteps[] = {
    {.title = "Internet répond depuis cet ordinateur",
     .text = "Si un seul site ou une seule application ne fonctionne pas, la connexion générale n’est probablement pas "
             "en cause. Dites-moi le nom du site ou de l’application dans la zone « Qu’est-ce qui vous arrive ? ».",
     .button = "D’accord"},
};

// One step for base key "microphone".
constexpr CatalogueStep kMicrophoneSteps[] = {
    {.title = "On teste le microphone ici",
     .text = "Appuyez sur « Tester mon microphone », puis parlez normalement. Si la barre bouge, le microphone vous "
             "entend. Aucun enregistrement n’est conservé.",
     .button = "D’accord"},
};

// Reached only by a context key whose base is "internet-pc". kRecheckByKey has no row for that
// key, so addRecheckButton adds nothing for it.
constexpr CatalogueStep kInternetPcSteps[] = {
    {.title = "La box semble fonctionner",
     .text = "Puisqu’un autre appareil accède à Internet, le problème semble limité à cet ordinateur. Appuyez sur « "
             "Recontrôler avec moi » pour refaire les tests avant d’aller plus loin.",
     .button = "Je continue"},
};

// Five steps in a fixed order for base key "internet-box". The third carries waitSeconds 20 and is
// the only step in this catalogue with a countdown.
constexpr CatalogueStep kInternetBoxSteps[] = {
    {.title = "Trouvez le boîtier qui donne le Wi‑Fi",
     .text = "C’est généralement le boîtier de votre opérateur Internet. Ne débranchez rien pour l’instant.",
     .button = "Je l’ai trouvé"},
    {.title = "Débranchez seulement son alimentation",
     .text = "Retirez le câble qui apporte le courant électrique au boîtier. Laissez les autres câbles en place.",
     .button = "C’est débranché"},
    {.title = "Attendez 20 secondes",
     .text = "Talverine compte pour vous. Pendant ce temps, ne touchez à rien d’autre.",
     .button = "Démarrer le compte à rebours",
     .waitSeconds = 20},
    {.title = "Rebranchez le même câble",
     .text = "Remettez le câble d’alimentation. Attendez que les voyants du boîtier reviennent à leur état habituel. "
             "Cela peut prendre quelques minutes.",
     .button = "Les voyants sont revenus"},
    {.title = "Je peux vérifier si Internet est revenu",
     .text = "Appuyez sur « Recontrôler Internet après le redémarrage ». Talverine refera les tests.",
     .button = "Je continue"},
};

// Lookup takes the first match, so order decides the result. At level "check", "internet" skips
// the danger entry and matches the next one; at "good" it falls through to the entry with no
// levels.
constexpr CatalogueEntry kCatalogue[] = {
    {"app", {}, kAppSteps},
    {"usb", {}, kUsbSteps},
    {"file", {}, kFileSteps},
    {"slow", {"danger", "check"}, kSlowDangerOrCheckSteps},
    {"slow", {}, kSlowOtherLevelSteps},
    {"sound", {}, kSoundSteps},
    {"virus", {}, kVirusSteps},
    {"health", {}, kHealthSteps},
    {"update", {}, kUpdateSteps},
    {"backup", {}, kBackupSteps},
    {"camera", {}, kCameraSteps},
    {"printer", {}, kPrinterSteps},
    {"storage", {}, kStorageSteps},
    {"display", {}, kDisplaySteps},
    {"mistake", {}, kMistakeSteps},
    {"internet", {"danger"}, kInternetDangerSteps},
    {"internet", {"check"}, kInternetCheckSteps},
    {"internet", {}, kInternetOtherLevelSteps},
    {"microphone", {}, kMicrophoneSteps},
    {"internet-pc", {}, kInternetPcSteps},
    {"internet-box", {}, kInternetBoxSteps},
};

}  // namespace

// Returns a view over the static array, valid for the whole run; no steps are copied until
// resultSteps builds its list.
std::span<const CatalogueEntry> stepCatalogue() {
  return kCatalogue;
}

}  // namespace talverine
