/*
 * Holds the table of organisations that scam messages pretend to be, and the test of whether a
 * host belongs to one of them. Each entry pairs the phrase naming the organisation, the words that
 * name it in a message, its own domains and the brands a look-alike copies. lookAlike first asks
 * isOfficialHost of every entry, so an organisation's own sites are never flagged. It then walks
 * the entries in order and reports the first entry whose brand the host copies, giving that
 * entry's first domain.
 */
#include "advice/impersonated_organisations.h"

namespace talverine {

std::span<const Organisation> impersonatedOrganisations() {
  // A function-local static, built on the first call and then shared; its string literals outlive
  // every view into them. Entry order matters, because lookAlike stops at the first entry with a
  // copied brand. Every entry lists at least one domain, which lookAlike needs for
  // domains.front(). An empty brand list, as for the police nationale, means no address is ever
  // reported as imitating that entry.
  static const std::vector<Organisation> kOrganisations{
      // Public services.
      {"de l’Assurance Maladie",
       {"ameli", "assurance maladie", "carte vitale", "cpam", "sécurité sociale"},
       {"ameli.fr"},
       {"ameli", "cpam"}},
      {"de l’administration fiscale",
       {"impôts", "impôt", "dgfip", "finances publiques", "trésor public"},
       {"impots.gouv.fr"},
       {"impots", "impot", "dgfip"}},
      {"de l’agence des amendes (ANTAI)",
       {"antai", "amende", "amendes", "avis de contravention"},
       {"antai.gouv.fr", "amendes.gouv.fr"},
       {"antai", "amendes"}},
      {"de la Caisse d’allocations familiales",
       {"caf", "allocations familiales", "prime d’activité"},
       {"caf.fr"},
       {"caf"}},
      {"de Mon Compte Formation",
       {"cpf", "compte formation", "compte personnel de formation", "moncompteformation"},
       {"moncompteformation.gouv.fr"},
       {"moncompteformation", "cpf"}},
      {"de l’ANTS (carte grise, permis)", {"ants", "carte grise", "titres sécurisés"}, {"ants.gouv.fr"}, {"ants"}},
      {"de France Travail",
       {"france travail", "pôle emploi"},
       {"francetravail.fr", "pole-emploi.fr"},
       {"francetravail", "pole-emploi"}},
      {"de la police nationale", {"police nationale", "commissariat"}, {"interieur.gouv.fr"}, {}},
      {"de la gendarmerie nationale", {"gendarmerie"}, {"interieur.gouv.fr"}, {"gendarmerie"}},
      // Post and parcel carriers.
      {"de La Poste",
       {"La Poste", "laposte", "colissimo"},
       {"laposte.fr", "laposte.net", "colissimo.fr"},
       {"laposte", "colissimo"}},
      {"de Chronopost", {"chronopost"}, {"chronopost.fr"}, {"chronopost"}},
      {"de DHL", {"dhl"}, {"dhl.com", "dhl.fr", "dhl.de"}, {"dhl"}},
      {"d’UPS", {"ups"}, {"ups.com"}, {"ups"}},
      {"de FedEx", {"fedex"}, {"fedex.com"}, {"fedex"}},
      {"de DPD", {"dpd"}, {"dpd.fr", "dpd.com"}, {"dpd"}},
      {"de Mondial Relay", {"mondial relay"}, {"mondialrelay.fr", "mondialrelay.com"}, {"mondialrelay"}},
      {"de Relais Colis", {"relais colis"}, {"relaiscolis.com"}, {"relaiscolis"}},
      {"de Colis Privé", {"colis privé"}, {"colisprive.fr", "colisprive.com"}, {"colisprive"}},
      // Energy and telephone.
      {"d’EDF", {"edf"}, {"edf.fr"}, {"edf"}},
      {"d’Engie", {"engie"}, {"engie.fr", "engie.com"}, {"engie"}},
      {"de TotalEnergies",
       {"totalenergies", "total energies"},
       {"totalenergies.fr", "totalenergies.com"},
       {"totalenergies"}},
      {"d’Orange", {"Orange", "sosh", "livebox"}, {"orange.fr", "orange.com", "sosh.fr"}, {"orange", "sosh"}},
      {"de SFR", {"sfr"}, {"sfr.fr"}, {"sfr"}},
      {"de Bouygues Telecom", {"bouygues"}, {"bouyguestelecom.fr"}, {"bouygues", "bouyguestelecom"}},
      {"de Free", {"Free", "freebox", "free mobile"}, {"free.fr"}, {"freebox", "freemobile", "free-mobile"}},
      // Banks and payment.
      {"de BNP Paribas",
       {"bnp"},
       {"mabanque.bnpparibas", "bnpparibas", "bnpparibas.fr", "bnpparibas.com"},
       {"bnp", "bnpparibas"}},
      {"du Crédit Agricole",
       {"crédit agricole"},
       {"credit-agricole.fr", "credit-agricole.com"},
       {"credit-agricole", "creditagricole"}},
      {"de la Société Générale",
       {"société générale"},
       {"societegenerale.fr", "societegenerale.com", "sg.fr"},
       {"societegenerale", "societe-generale"}},
      {"de LCL", {"lcl"}, {"lcl.fr"}, {"lcl"}},
      {"de la Caisse d’Épargne", {"caisse d’épargne"}, {"caisse-epargne.fr"}, {"caisse-epargne", "caisseepargne"}},
      {"de la Banque Populaire", {"banque populaire"}, {"banquepopulaire.fr"}, {"banquepopulaire", "banque-populaire"}},
      {"de La Banque Postale", {"banque postale"}, {"labanquepostale.fr"}, {"labanquepostale", "banquepostale"}},
      {"du Crédit Mutuel", {"crédit mutuel"}, {"creditmutuel.fr"}, {"creditmutuel", "credit-mutuel"}},
      {"du CIC", {"cic"}, {"cic.fr"}, {"cic"}},
      {"de BoursoBank",
       {"boursorama", "boursobank"},
       {"boursorama.com", "boursobank.com"},
       {"boursorama", "boursobank"}},
      {"de PayPal", {"paypal"}, {"paypal.com", "paypal.fr"}, {"paypal"}},
      // Subscriptions, shopping and the computer's maker.
      {"de Netflix", {"netflix"}, {"netflix.com"}, {"netflix"}},
      {"de Disney+", {"disney"}, {"disneyplus.com", "disney.fr", "disneylandparis.com"}, {"disneyplus", "disney"}},
      {"de Canal+", {"canal plus", "canalplus", "mycanal"}, {"canalplus.com", "mycanal.fr"}, {"canalplus", "mycanal"}},
      {"d’Amazon", {"amazon"}, {"amazon.fr", "amazon.com"}, {"amazon"}},
      {"de Cdiscount", {"cdiscount"}, {"cdiscount.com"}, {"cdiscount"}},
      {"de Leboncoin", {"leboncoin", "bon coin"}, {"leboncoin.fr"}, {"leboncoin"}},
      {"de Vinted", {"vinted"}, {"vinted.fr", "vinted.com"}, {"vinted"}},
      {"d’Apple", {"Apple", "icloud", "itunes"}, {"apple.com", "icloud.com"}, {"apple", "icloud"}},
      {"de Microsoft",
       {"microsoft"},
       {"microsoft.com", "live.com", "office.com", "outlook.com", "windows.com", "microsoftonline.com"},
       {"microsoft"}},
  };
  // The vector converts to a span over its own elements, which stays valid because the vector is
  // static.
  return kOrganisations;
}

bool isOfficialHost(const Organisation& organisation, std::string_view host) {
  for (const std::string_view domain : organisation.domains) {
    if (host == domain || (host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.')) return true;
  }
  return false;
}

}  // namespace talverine
