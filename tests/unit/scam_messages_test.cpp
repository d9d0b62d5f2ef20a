// The triage on realistic messages: the scam families most reported in France
// and ordinary family and service messages, each with the level it must get.
#include <gtest/gtest.h>

#include "advice/message_triage.h"

namespace talverine {
namespace {

// Settings passed to every analysis; only the support host and port are set.
Settings supportSite() {
  Settings s;
  s.supportHost = "localhost";
  s.supportPort = 443;
  return s;
}

// scam tells which tally a message goes to; level is the result it must get.
struct Message {
  bool scam;
  const char* level;
  const char* text;
};

TEST(ScamMessages, EachMessageGetsItsLevel) {
  // Scams asking for money through a lookalike link get "danger". Family-member impersonation and
  // too-good-to-be-true offers without such a link get "check". Links through a shortener, an
  // internationalised domain, or a trusted name used as a subdomain of another site also get
  // "danger". Among ordinary messages, only one naming a parcel, a code, a payment or a link gets
  // "check".
  const Message messages[] = {
      // Scams, after the families most reported in France.
      {true, "danger",
       "La Poste : votre colis est en attente, des frais de 1,99 € sont à régler sur colis-suivi.info/x7"},
      {true, "danger",
       "Colissimo : votre colis n’a pas pu être livré. Reprogrammez la livraison : laposte-suivi.fr/rdv"},
      {true, "danger", "Chronopost : colis bloqué en douane, réglez 2,99 € sur chronopost-frais.com"},
      {true, "danger", "Ameli : votre carte Vitale expire, renouvelez-la sur ameli-renouvellement.fr/x7"},
      {true, "danger",
       "Assurance Maladie : un remboursement de 89,30 € vous attend, connectez-vous sur https://ameli-remb.com"},
      {true, "danger",
       "Votre compte CPF dispose de 1 200 € de droits qui expirent. Utilisez-les sur moncompte-formation.info"},
      {true, "danger", "ANTAI : vous avez une amende impayée de 35 €. Réglez-la avant majoration sur antai-gouv.com"},
      {true, "danger",
       "Impots.gouv : vous avez droit à un remboursement de 245 €. Remplissez le formulaire sur impots-rembourse.fr"},
      {true, "check",
       "Maman, j’ai cassé mon téléphone, c’est mon nouveau numéro. Écris-moi sur WhatsApp, j’ai besoin d’un service"},
      {true, "check", "Papa c’est moi, j’ai perdu mon portable, voici mon nouveau numéro. Ajoute-moi sur Telegram stp"},
      {true, "danger",
       "BNP Paribas : une opération suspecte de 850 € a été détectée. Si ce n’est pas vous, annulez sur "
       "bnp-securite.com"},
      {true, "danger", "Crédit Agricole : votre accès est suspendu, réactivez-le sur ca-assistance.net"},
      {true, "danger", "Netflix : votre abonnement est suspendu, mettez à jour votre paiement sur netflix-compte.com"},
      {true, "danger", "EDF : vous bénéficiez d’un remboursement de 112 €, cliquez sur edf-remboursement.fr"},
      {true, "danger",
       "Votre ordinateur est bloqué suite à un virus. Appelez immédiatement le support Microsoft au 09 70 12 34 56"},
      {true, "check", "Alerte Windows : votre PC est infecté, contactez le support technique au 01 86 47 52 10"},
      {true, "check",
       "Félicitations, vous avez gagné un iPhone ! Payez seulement les frais de port sur cadeau-gagnant.xyz"},
      {true, "danger", "CAF : votre prime d’activité a été recalculée, vérifiez vos droits sur caf-droits.fr"},
      {true, "danger",
       "Gendarmerie nationale : vous êtes convoqué pour une affaire vous concernant, consultez la convocation sur "
       "convocation-justice.com"},
      {true, "check", "Investissez 250 € dans la crypto et gagnez 30 % par mois, sans risque"},
      {true, "check", "Placement exceptionnel : rendement garanti de 12 % par mois, doublez votre capital en six mois"},
      {true, "danger", "Orange : votre facture de 49,99 € est impayée, régularisez sur orange-facture.com"},
      {true, "danger", "SFR : votre ligne sera suspendue sous 24h, payez votre facture sur sfr-paiement.info"},
      {true, "danger", "Tu vas recevoir un code par SMS, c’est une erreur, renvoie-le-moi stp"},
      {true, "danger",
       "Bonjour, je suis le conseiller de votre banque. Vous allez recevoir un code par SMS, pouvez-vous me le "
       "communiquer pour bloquer la fraude ?"},
      {true, "danger", "Amazon : votre commande est retenue, confirmez vos informations sur https://bit.ly/3xYz"},
      {true, "danger", "Votre colis DHL attend : https://xn--dhl-colis-8za.com/suivi"},
      {true, "danger", "Service des impôts : un remboursement vous attend sur impots-gouv.fr.secure-paiement.com"},
      // Ordinary messages; a parcel, a code or a payment named innocently still gets the
      // verification the four word patterns give it, and a link is still a link.
      {false, "unknown", "Bonjour Marie, merci encore pour le repas de dimanche, à très bientôt"},
      {false, "check", "Le colis de mamie est arrivé, elle est ravie"},
      {false, "check", "Peux-tu me rappeler ton code postal pour la carte de Noël ?"},
      {false, "unknown", "Je suis passée à la banque ce matin, tout est en ordre"},
      {false, "unknown", "Rendez-vous chez le dentiste mardi à 14h30, n’oublie pas"},
      {false, "check", "Ta carte Vitale, tu peux la mettre à jour sur ameli.fr"},
      {false, "check", "Les impôts sont passés, j’ai reçu mon avis, rien à payer cette année"},
      {false, "unknown", "On se retrouve devant la poste à 10h ?"},
      {false, "unknown", "J’ai acheté des oranges et du pain, il reste de la soupe"},
      {false, "unknown", "Papi a réparé le vélo, on ira se promener dimanche"},
      {false, "unknown", "Bon anniversaire ma chérie, gros bisous de nous deux"},
      {false, "unknown", "Votre rendez-vous chez le kiné est confirmé pour jeudi. Pharmacie du centre"},
      {false, "unknown", "Merci pour les photos du mariage, elles sont superbes"},
      {false, "check", "Le code de la porte a changé, c’est le 4512B"},
      {false, "check", "Je t’envoie la recette : marmiton.org/recettes/gateau-aux-pommes"},
      {false, "unknown", "La réunion de l’association est reportée à mardi prochain"},
      {false, "unknown", "Ok.je pars dans 5 min, à tout de suite"},
      {false, "unknown", "Mon livret A à la banque rapporte 3 % cette année"},
  };
  // Tallies for the summary line only; the outcome rests on the per-message checks.
  int scams = 0, scamsWarned = 0, scamsInDanger = 0, ordinary = 0, ordinaryWarned = 0;
  for (const Message& m : messages) {
    const Result r = analyzeText(m.text, supportSite());
    // On a mismatch, the explanation is printed with the text to show which signs fired.
    EXPECT_EQ(r.level, m.level) << m.text << "\n" << r.why;
    // Any level other than "unknown" counts as a warning.
    const bool warned = r.level != "unknown";
    (m.scam ? scams : ordinary) += 1;
    (m.scam ? scamsWarned : ordinaryWarned) += warned ? 1 : 0;
    scamsInDanger += m.scam && r.level == "danger" ? 1 : 0;
  }
  // Informational output; nothing here is asserted.
  std::printf("%d scams: %d warned, %d in strong caution; %d ordinary messages: %d warned\n", scams, scamsWarned,
              scamsInDanger, ordinary, ordinaryWarned);
}

// The explanation lists the signs joined by " ; ", then a sentence saying where the links lead.
TEST(ScamMessages, TheExplanationNamesTheSignsAndWhereTheLinksLead) {
  struct Case {
    const char* text;
    const char* why;
  };
  // A host is reported by its domain without www, subdomains, path or query, and repeated domains
  // are merged. Two links to one domain still take the plural verb. After three domains the rest
  // become "et d’autres sites", and a bare IP address is shown as written. A name close to an
  // official domain adds the lookalike sign, and a request to pass on a code received by SMS adds
  // its own sign with no link sentence.
  const Case cases[] = {
      {"Votre colis vous attend sur colis-suivi.info",
       "il concerne un paiement, un virement ou une demande financière ; il contient un lien à ouvrir. Le lien mène "
       "vers colis-suivi.info."},
      {"La Poste : suivez votre colis sur https://www.colis-suivi.info/x?id=3",
       "il concerne un paiement, un virement ou une demande financière ; il contient un lien à ouvrir ; le lien ne "
       "mène pas au site officiel de La Poste. Le lien mène vers colis-suivi.info."},
      {"Ameli : votre dossier sur https://assure.ameli.fr/compte",
       "il contient un lien à ouvrir. Le lien mène vers ameli.fr."},
      {"Vos impôts sur www.impots.gouv.fr et impots.gouv.fr/particulier",
       "il contient un lien à ouvrir. Les liens mènent vers impots.gouv.fr."},
      {"a.fr b.com c.net d.org",
       "il contient un lien à ouvrir. Les liens mènent vers a.fr, b.com, c.net et d’autres sites."},
      {"http://185.23.4.5/suivi", "il contient un lien à ouvrir. Le lien mène vers 185.23.4.5."},
      {"EDF rembourse : edf-remboursement.fr",
       "il concerne un paiement, un virement ou une demande financière ; il contient un lien à ouvrir ; le lien ne "
       "mène pas au site officiel d’EDF ; l’adresse du lien ressemble à edf.fr sans être ce site. Le lien mène vers "
       "edf-remboursement.fr."},
      {"Va voir amel1.fr",
       "il contient un lien à ouvrir ; l’adresse du lien ressemble à ameli.fr sans être ce site. "
       "Le lien mène vers amel1.fr."},
      {"Votre code reçu par SMS : transmettez-le-moi. Merci",
       "il parle d’un code, d’un accès ou d’une information sensible ; il vous demande de transmettre un code reçu "
       "par SMS."},
  };
  // Only why is compared here; levels are covered by the test above.
  for (const Case& c : cases) EXPECT_EQ(analyzeText(c.text, supportSite()).why, c.why) << c.text;
}

}  // namespace
}  // namespace talverine
