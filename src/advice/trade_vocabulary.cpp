/*
 * Holds, for each of ten trade names, a ProfileLexicon: a display label and twelve comparison
 * sentences, one per problem area from slow to health. findLexicon returns the entry whose name
 * matches. The table and every string it points to have static storage, so a returned pointer and
 * its views stay valid for the whole run. Designated initializers must follow ProfileLexicon's
 * field order, so reordering its fields means reordering every entry here. The trade names are
 * keys of their own: "health" names the medical trade, and health is also a field that every trade
 * fills.
 */
#include "advice/trade_vocabulary.h"

#include <algorithm>
#include <utility>

namespace talverine {
namespace {

// Compiled into read-only data: no start-up work, and nothing can change it
// while requests read it from several threads.
constexpr std::pair<std::string_view, ProfileLexicon> kLexicons[] = {
    {"mechanic",
     {
         .label = "Mécanique / automobile",
         .slow =
             "Comme un moteur à qui l’on demande trop de choses en même temps : il tourne, mais il répond moins vite.",
         .network = "Comme une voiture qui démarre mais n’arrive plus à rejoindre la route : le PC peut voir le réseau "
                    "sans réussir à atteindre Internet.",
         .device = "Comme un équipement branché mais pas encore reconnu par le véhicule : on vérifie d’abord la "
                   "liaison avant de remplacer quoi que ce soit.",
         .storage = "Comme un coffre presque plein : il reste de la place, mais chaque nouvel objet devient plus "
                    "difficile à ranger.",
         .update = "Comme une révision prévue : on prépare d’abord ce qui doit l’être, puis on laisse la maintenance "
                   "se faire au bon moment.",
         .app = "Comme un mécanisme qui coince : on évite de forcer avant d’avoir vérifié ce qui le bloque.",
         .display = "Comme un réglage de rétroviseur ou de siège déplacé : l’équipement fonctionne, mais le réglage "
                    "n’est plus adapté.",
         .file = "Comme une pièce rangée dans le mauvais bac : elle peut toujours être là sans être à l’endroit où "
                 "vous l’attendiez.",
         .backup = "Comme garder un double de clé : une seule copie n’est pas une vraie sécurité.",
         .security = "Comme un voyant de sécurité : on regarde d’abord ce que le système signale réellement avant de "
                     "démonter quoi que ce soit.",
         .mistake = "Comme une mauvaise manipulation sur une commande : on vérifie ce qui a réellement bougé avant "
                    "d’essayer de corriger.",
         .health = "Comme un contrôle général du véhicule : plusieurs petits voyants donnent une vision d’ensemble "
                   "sans démonter le moteur.",
     }},
    {"btp",
     {
         .label = "BTP / chantier / bricolage",
         .slow = "Comme un chantier où trop d’équipes travaillent au même endroit au même moment : tout avance, mais "
                 "moins vite.",
         .network = "Comme une route d’accès au chantier coupée : le chantier existe, mais les livraisons n’arrivent "
                    "plus jusqu’à lui.",
         .device = "Comme un outil branché sur le chantier qui ne répond pas : on vérifie d’abord l’alimentation, la "
                   "liaison et le bon équipement.",
         .storage = "Comme une zone de stockage presque pleine : avant d’ajouter du matériel, il faut retrouver un peu "
                    "de marge.",
         .update = "Comme une opération de maintenance planifiée : on sécurise le chantier, puis on intervient sans "
                   "interrompre le reste au mauvais moment.",
         .app = "Comme un engin immobilisé : on évite de forcer les commandes et on identifie d’abord ce qui bloque.",
         .display = "Comme un plan affiché à la mauvaise échelle : le contenu est bon, mais il faut retrouver un "
                    "niveau de zoom confortable.",
         .file =
             "Comme un plan rangé dans un autre classeur : il peut toujours exister, simplement ailleurs que prévu.",
         .backup = "Comme conserver un double des plans hors du chantier : si l’original disparaît, le travail n’est "
                   "pas perdu.",
         .security = "Comme un accès chantier : on vérifie les badges et les anomalies avant de laisser entrer ou de "
                     "continuer à travailler.",
         .mistake = "Comme une mauvaise manœuvre : on arrête d’agir au hasard et on vérifie d’abord ce qui a "
                    "réellement été touché.",
         .health = "Comme un tour de chantier : on regarde plusieurs points simples pour voir ce qui mérite une "
                   "intervention.",
     }},
    {"health",
     {
         .label = "Santé / soins / médical",
         .slow = "Comme un service qui reçoit trop de demandes au même moment : chaque demande finit par prendre plus "
                 "de temps.",
         .network = "Comme un service relié au bâtiment mais coupé d’un système extérieur : la liaison locale peut "
                    "exister sans accès au reste.",
         .device = "Comme un dispositif raccordé mais non reconnu : on vérifie la connexion, l’autorisation et le bon "
                   "matériel avant toute autre action.",
         .storage = "Comme une armoire de dossiers presque pleine : il faut retrouver de la place avant d’y ajouter de "
                    "nouveaux éléments.",
         .update = "Comme une maintenance de matériel : on s’assure d’abord que l’activité importante est terminée "
                   "avant de lancer l’intervention.",
         .app = "Comme un appareil qui ne répond plus : on évite les gestes brusques et on vérifie son état avant de "
                "le relancer.",
         .display = "Comme une fiche affichée à une taille inadaptée : l’information est là, mais elle n’est plus "
                    "confortable à lire.",
         .file = "Comme un dossier classé dans une autre armoire : il peut exister sans être à l’emplacement habituel.",
         .backup =
             "Comme conserver un dossier de secours : une deuxième copie permet de ne pas dépendre d’un seul endroit.",
         .security = "Comme un contrôle de sécurité : on regarde les indicateurs réels avant de conclure qu’il y a un "
                     "problème.",
         .mistake = "Comme une erreur de saisie : on vérifie ce qui a réellement été enregistré avant de corriger.",
         .health = "Comme un bilan simple : plusieurs indicateurs donnent une tendance générale sans remplacer un "
                   "examen plus poussé si nécessaire.",
     }},
    {"office",
     {
         .label = "Bureau / administratif",
         .slow =
             "Comme un bureau avec trop de dossiers ouverts à la fois : chaque tâche prend plus de temps à traiter.",
         .network = "Comme un standard interne qui fonctionne mais ne peut plus joindre l’extérieur : le réseau local "
                    "peut être présent sans Internet.",
         .device = "Comme un périphérique de bureau branché mais non sélectionné : on vérifie d’abord le bon appareil "
                   "et sa connexion.",
         .storage =
             "Comme une armoire de classement presque pleine : il reste de la place, mais il faut commencer à ranger.",
         .update = "Comme une maintenance prévue du poste de travail : on sauvegarde ce qui est ouvert avant de la "
                   "laisser se faire.",
         .app = "Comme un dossier qui reste bloqué en traitement : on laisse un instant puis on relance proprement si "
                "nécessaire.",
         .display = "Comme un document affiché avec un mauvais zoom : l’information est correcte, mais sa taille ne "
                    "l’est plus.",
         .file = "Comme un document classé dans un autre dossier : il peut être intact mais rangé ailleurs.",
         .backup =
             "Comme conserver une copie d’un dossier important dans une autre armoire : une seule copie ne suffit pas.",
         .security =
             "Comme un contrôle d’accès : on vérifie les alertes avant d’ouvrir, d’autoriser ou de transmettre.",
         .mistake = "Comme une mauvaise saisie : on vérifie le résultat avant d’enchaîner d’autres modifications.",
         .health = "Comme une revue de poste : on regarde les points principaux avant de décider s’il faut intervenir.",
     }},
    {"commerce",
     {
         .label = "Commerce / service client",
         .slow = "Comme une caisse avec trop de demandes au même moment : chaque opération prend plus de temps.",
         .network = "Comme un terminal de paiement relié au magasin mais coupé du réseau extérieur : la liaison locale "
                    "ne suffit pas.",
         .device = "Comme un lecteur ou une imprimante de caisse non reconnu : on vérifie d’abord la connexion et le "
                   "bon équipement.",
         .storage =
             "Comme une réserve presque pleine : avant de recevoir de nouveaux produits, il faut dégager de l’espace.",
         .update =
             "Comme une maintenance de caisse : on termine les opérations en cours avant de lancer la mise à jour.",
         .app = "Comme une caisse figée : on évite de multiplier les clics et on vérifie d’abord si elle reprend.",
         .display =
             "Comme une étiquette affichée à la mauvaise taille : le contenu est bon, mais la présentation gêne.",
         .file =
             "Comme une facture rangée dans le mauvais dossier : elle peut toujours être là mais pas au bon endroit.",
         .backup =
             "Comme garder un double des documents de caisse : une deuxième copie évite de tout perdre d’un coup.",
         .security = "Comme vérifier un paiement inhabituel : on contrôle avant de valider.",
         .mistake = "Comme une erreur de caisse : on vérifie l’opération avant de tenter plusieurs corrections.",
         .health = "Comme un contrôle d’ouverture : on vérifie plusieurs points avant de démarrer la journée.",
     }},
    {"teaching",
     {
         .label = "Enseignement / formation",
         .slow = "Comme devoir corriger trop de copies en même temps : chaque tâche avance moins vite.",
         .network = "Comme une salle reliée à l’établissement mais sans accès aux ressources extérieures : le réseau "
                    "local peut fonctionner sans Internet.",
         .device = "Comme un vidéoprojecteur branché mais non sélectionné : on vérifie d’abord la connexion et le bon "
                   "appareil.",
         .storage = "Comme un casier presque plein : il faut ranger avant d’y ajouter de nouveaux documents.",
         .update =
             "Comme une intervention technique entre deux cours : on termine ce qui est en cours avant de la lancer.",
         .app = "Comme un exercice bloqué : on reprend calmement depuis l’étape qui fonctionne encore.",
         .display = "Comme un support de cours projeté avec un mauvais zoom : le contenu est bon, la taille doit être "
                    "ajustée.",
         .file = "Comme un document rangé dans un autre classeur : il peut être retrouvé avec quelques repères.",
         .backup = "Comme conserver une copie des cours ailleurs : une seule version n’est pas une vraie sauvegarde.",
         .security = "Comme vérifier une source avant de la citer : on contrôle les signes avant de faire confiance.",
         .mistake =
             "Comme une réponse corrigée trop vite : on regarde d’abord ce qui est réellement faux avant de modifier.",
         .health =
             "Comme un bilan de séance : plusieurs éléments simples permettent de voir ce qui mérite d’être repris.",
     }},
    {"transport",
     {
         .label = "Transport / logistique",
         .slow = "Comme une route très chargée : plus il y a de trafic, plus tout avance lentement.",
         .network = "Comme une liaison logistique coupée : le dépôt peut fonctionner mais les échanges avec "
                    "l’extérieur sont interrompus.",
         .device = "Comme un équipement embarqué branché mais non reconnu : on vérifie d’abord la liaison et le bon "
                   "matériel.",
         .storage = "Comme un coffre ou une zone de fret presque pleine : il faut libérer de la place avant d’ajouter "
                    "autre chose.",
         .update = "Comme une maintenance véhicule : on la fait quand le trajet en cours est terminé.",
         .app = "Comme un véhicule immobilisé : on évite d’insister sur les commandes sans comprendre le blocage.",
         .display = "Comme une carte affichée avec une mauvaise échelle : l’information est là, mais elle n’est pas "
                    "lisible correctement.",
         .file =
             "Comme un colis orienté vers une mauvaise zone : il peut être présent mais pas là où vous le cherchez.",
         .backup = "Comme prévoir un itinéraire de secours : une deuxième copie évite de dépendre d’un seul chemin.",
         .security = "Comme un contrôle avant départ : on vérifie les alertes avant de poursuivre.",
         .mistake = "Comme une mauvaise direction prise : on vérifie où l’on est avant de multiplier les changements.",
         .health = "Comme un contrôle avant départ : plusieurs voyants simples permettent de savoir si quelque chose "
                   "mérite attention.",
     }},
    {"cooking",
     {
         .label = "Cuisine / restauration",
         .slow = "Comme un plan de travail encombré par trop de préparations en même temps : chaque geste devient "
                 "moins fluide.",
         .network = "Comme une cuisine qui fonctionne mais ne reçoit plus les commandes de l’extérieur : l’activité "
                    "locale peut continuer sans liaison externe.",
         .device =
             "Comme un appareil branché mais qui ne démarre pas : on vérifie la prise, le bon équipement et son état.",
         .storage = "Comme un placard presque plein : il faut ranger avant d’y mettre de nouvelles choses.",
         .update = "Comme nettoyer un appareil : on termine d’abord la préparation en cours.",
         .app = "Comme un appareil qui se bloque : on arrête d’appuyer partout et on vérifie ce qui l’empêche de "
                "repartir.",
         .display = "Comme une recette affichée beaucoup trop grande ou trop petite : le contenu ne change pas, "
                    "seulement son confort de lecture.",
         .file =
             "Comme un ingrédient rangé dans un autre placard : il peut être présent sans être à sa place habituelle.",
         .backup = "Comme garder une recette importante à deux endroits : une seule copie peut disparaître.",
         .security = "Comme contrôler un produit avant de l’utiliser : on regarde les signes fiables avant de décider.",
         .mistake =
             "Comme une étape de recette faite trop vite : on vérifie ce qui a été fait avant d’ajouter autre chose.",
         .health = "Comme vérifier la cuisine avant le service : plusieurs points simples donnent une vue d’ensemble.",
     }},
    {"garden",
     {
         .label = "Jardin / nature",
         .slow = "Comme plusieurs travaux de jardin commencés en même temps : chacun avance moins vite.",
         .network = "Comme un tuyau relié au réseau mais sans arrivée d’eau : la liaison existe sans que le service "
                    "arrive jusqu’au bout.",
         .device = "Comme un outil branché qui ne démarre pas : on vérifie d’abord la liaison, l’alimentation et le "
                   "bon matériel.",
         .storage =
             "Comme un abri de jardin presque plein : il faut libérer un peu d’espace avant d’y ranger autre chose.",
         .update = "Comme entretenir un outil : on termine d’abord le travail en cours avant la maintenance.",
         .app = "Comme un mécanisme grippé : on évite de forcer avant d’avoir compris ce qui bloque.",
         .display = "Comme lire une étiquette trop près ou trop loin : l’information est bonne, mais l’échelle n’est "
                    "plus confortable.",
         .file = "Comme un outil rangé dans un autre abri : il peut être là sans être à l’endroit habituel.",
         .backup = "Comme garder des graines dans deux endroits : une seule réserve peut être perdue.",
         .security = "Comme vérifier une plante avant de traiter : on observe les signes avant d’agir.",
         .mistake = "Comme avoir taillé au mauvais endroit : on regarde d’abord ce qui a réellement été touché avant "
                    "de continuer.",
         .health = "Comme faire le tour du jardin : plusieurs signes simples permettent de voir où intervenir.",
     }},
    {"sport",
     {
         .label = "Sport",
         .slow = "Comme une équipe qui doit jouer trop d’actions en même temps : elle perd en fluidité.",
         .network = "Comme une équipe présente sur le terrain mais coupée de ses communications : elle peut "
                    "fonctionner localement sans lien extérieur.",
         .device = "Comme un équipement connecté mais non reconnu : on vérifie d’abord la liaison et le bon matériel.",
         .storage = "Comme un vestiaire presque plein : il faut retrouver de la place avant d’y ajouter du matériel.",
         .update = "Comme une récupération planifiée : on termine l’effort en cours avant de lancer la maintenance.",
         .app = "Comme un joueur bloqué dans une action : on revient à une position stable avant de repartir.",
         .display = "Comme un tableau d’affichage mal réglé : l’information est bonne, mais sa présentation gêne.",
         .file = "Comme du matériel rangé dans un autre vestiaire : il peut être intact mais pas à l’endroit prévu.",
         .backup = "Comme prévoir un remplaçant : une deuxième copie évite de dépendre d’un seul élément.",
         .security = "Comme un contrôle avant match : on vérifie les signaux avant de prendre une décision.",
         .mistake =
             "Comme une mauvaise passe : on regarde où est réellement le jeu avant d’enchaîner une autre action.",
         .health = "Comme un échauffement : plusieurs indicateurs simples donnent une idée de l’état général avant "
                   "d’aller plus loin.",
     }},
};

}  // namespace

// Compares exactly and case-sensitively over the ten entries: "Mechanic" or "none" give nullptr,
// which analogyFor turns into an empty result. A name listed twice would resolve to its first
// entry.
const ProfileLexicon* findLexicon(std::string_view trade) {
  // findLexicon("btp") returns the entry labelled "BTP / chantier / bricolage". With a key whose
  // base is "backup", analogyFor then gives that label, " — ", and the sentence about keeping a
  // copy of the plans away from the site.
  const auto* it = std::find_if(std::begin(kLexicons), std::end(kLexicons),
                                [trade](const auto& entry) { return entry.first == trade; });
  // The pointer is into the static table, so callers may keep it without owning or freeing it.
  return it == std::end(kLexicons) ? nullptr : &it->second;
}

}  // namespace talverine
