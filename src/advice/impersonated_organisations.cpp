#include "advice/impersonated_organisations.h"

namespace talverine {

std::span<const Organisation> impersonatedOrganisations() {
  static const std::vector<Organisation> kOrganisations{
      // Public services.
      {"l’Assurance Maladie",
       {"ameli", "assurance maladie", "carte vitale", "cpam", "sécurité sociale"},
       {"ameli.fr"},
       {"ameli", "cpam"}},
      {"l’administration fiscale",
       {"impôts", "impôt", "dgfip", "finances publiques", "trésor public"},
       {"impots.gouv.fr"},
       {"impots", "impot", "dgfip"}},
      {"l’agence des amendes (ANTAI)",
       {"antai", "amende", "amendes", "avis de contravention"},
       {"antai.gouv.fr", "amendes.gouv.fr"},
       {"antai", "amendes"}},
      {"la Caisse d’allocations familiales",
       {"caf", "allocations familiales", "prime d’activité"},
       {"caf.fr"},
       {"caf"}},
      {"Mon Compte Formation",
       {"cpf", "compte formation", "compte personnel de formation", "moncompteformation"},
       {"moncompteformation.gouv.fr"},
       {"moncompteformation", "cpf"}},
      {"l’ANTS (carte grise, permis)", {"ants", "carte grise", "titres sécurisés"}, {"ants.gouv.fr"}, {"ants"}},
      {"France Travail",
       {"france travail", "pôle emploi"},
       {"francetravail.fr", "pole-emploi.fr"},
       {"francetravail", "pole-emploi"}},
      {"la police nationale", {"police nationale", "commissariat"}, {"interieur.gouv.fr"}, {}},
      {"la gendarmerie nationale", {"gendarmerie"}, {"interieur.gouv.fr"}, {"gendarmerie"}},
      // Post and parcel carriers.
      {"La Poste",
       {"La Poste", "laposte", "colissimo"},
       {"laposte.fr", "laposte.net", "colissimo.fr"},
       {"laposte", "colissimo"}},
      {"Chronopost", {"chronopost"}, {"chronopost.fr"}, {"chronopost"}},
      {"DHL", {"dhl"}, {"dhl.com", "dhl.fr", "dhl.de"}, {"dhl"}},
      {"UPS", {"ups"}, {"ups.com"}, {"ups"}},
      {"FedEx", {"fedex"}, {"fedex.com"}, {"fedex"}},
      {"DPD", {"dpd"}, {"dpd.fr", "dpd.com"}, {"dpd"}},
      {"Mondial Relay", {"mondial relay"}, {"mondialrelay.fr", "mondialrelay.com"}, {"mondialrelay"}},
      {"Relais Colis", {"relais colis"}, {"relaiscolis.com"}, {"relaiscolis"}},
      {"Colis Privé", {"colis privé"}, {"colisprive.fr", "colisprive.com"}, {"colisprive"}},
      // Energy and telephone.
      {"EDF", {"edf"}, {"edf.fr"}, {"edf"}},
      {"Engie", {"engie"}, {"engie.fr", "engie.com"}, {"engie"}},
      {"TotalEnergies",
       {"totalenergies", "total energies"},
       {"totalenergies.fr", "totalenergies.com"},
       {"totalenergies"}},
      {"Orange", {"Orange", "sosh", "livebox"}, {"orange.fr", "orange.com", "sosh.fr"}, {"orange", "sosh"}},
      {"SFR", {"sfr"}, {"sfr.fr"}, {"sfr"}},
      {"Bouygues Telecom", {"bouygues"}, {"bouyguestelecom.fr"}, {"bouygues", "bouyguestelecom"}},
      {"Free", {"Free", "freebox", "free mobile"}, {"free.fr"}, {"freebox", "freemobile", "free-mobile"}},
      // Banks and payment.
      {"BNP Paribas", {"bnp"}, {"bnpparibas", "bnpparibas.fr", "bnpparibas.com"}, {"bnp", "bnpparibas"}},
      {"Crédit Agricole",
       {"crédit agricole"},
       {"credit-agricole.fr", "credit-agricole.com"},
       {"credit-agricole", "creditagricole"}},
      {"la Société Générale",
       {"société générale"},
       {"societegenerale.fr", "societegenerale.com", "sg.fr"},
       {"societegenerale", "societe-generale"}},
      {"LCL", {"lcl"}, {"lcl.fr"}, {"lcl"}},
      {"la Caisse d’Épargne", {"caisse d’épargne"}, {"caisse-epargne.fr"}, {"caisse-epargne", "caisseepargne"}},
      {"la Banque Populaire", {"banque populaire"}, {"banquepopulaire.fr"}, {"banquepopulaire", "banque-populaire"}},
      {"La Banque Postale", {"banque postale"}, {"labanquepostale.fr"}, {"labanquepostale", "banquepostale"}},
      {"Crédit Mutuel", {"crédit mutuel"}, {"creditmutuel.fr"}, {"creditmutuel", "credit-mutuel"}},
      {"CIC", {"cic"}, {"cic.fr"}, {"cic"}},
      {"BoursoBank", {"boursorama", "boursobank"}, {"boursorama.com", "boursobank.com"}, {"boursorama", "boursobank"}},
      {"PayPal", {"paypal"}, {"paypal.com", "paypal.fr"}, {"paypal"}},
      // Subscriptions, shopping and the computer's maker.
      {"Netflix", {"netflix"}, {"netflix.com"}, {"netflix"}},
      {"Disney+", {"disney"}, {"disneyplus.com", "disney.fr", "disneylandparis.com"}, {"disneyplus", "disney"}},
      {"Canal+", {"canal plus", "canalplus", "mycanal"}, {"canalplus.com", "mycanal.fr"}, {"canalplus", "mycanal"}},
      {"Amazon", {"amazon"}, {"amazon.fr", "amazon.com"}, {"amazon"}},
      {"Cdiscount", {"cdiscount"}, {"cdiscount.com"}, {"cdiscount"}},
      {"Leboncoin", {"leboncoin", "bon coin"}, {"leboncoin.fr"}, {"leboncoin"}},
      {"Vinted", {"vinted"}, {"vinted.fr", "vinted.com"}, {"vinted"}},
      {"Apple", {"Apple", "icloud", "itunes"}, {"apple.com", "icloud.com"}, {"apple", "icloud"}},
      {"Microsoft",
       {"microsoft"},
       {"microsoft.com", "live.com", "office.com", "outlook.com", "windows.com", "microsoftonline.com"},
       {"microsoft"}},
  };
  return kOrganisations;
}

bool isOfficialHost(const Organisation& organisation, std::string_view host) {
  for (const std::string_view domain : organisation.domains) {
    if (host == domain || (host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.')) return true;
  }
  return false;
}

}  // namespace talverine
