/*
 * Checks lookAlike, which sorts a host into imitation of a known organisation's site (naming the
 * imitated domain), special letters, link shortener or none. It also checks isOfficialHost, which
 * accepts an organisation's own domains and their subdomains. The cases count as imitations digits
 * standing for letters, the name plus another word or ending, and the real domain placed in front
 * of a foreign one. The real site, its subdomains, and words that merely contain the name are not
 * imitations.
 */
#include "advice/look_alike.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "advice/impersonated_organisations.h"

namespace talverine {
namespace {

TEST(LookAlike, TellsHowAnAddressDisguisesItself) {
  struct Case {
    const char* host;
    Disguise disguise;
    const char* imitated;
  };
  const Case cases[] = {
      {"amel1.fr", Disguise::imitation, "ameli.fr"},
      {"0range.fr", Disguise::imitation, "orange.fr"},
      {"ameli-securite.fr", Disguise::imitation, "ameli.fr"},
      {"mon-ameli.com", Disguise::imitation, "ameli.fr"},
      {"ameli.com", Disguise::imitation, "ameli.fr"},
      {"ameli.fr.connexion-client.com", Disguise::imitation, "ameli.fr"},
      {"credit-agricole-alerte.net", Disguise::imitation, "credit-agricole.fr"},
      {"imp0ts-gouv.fr", Disguise::imitation, "impots.gouv.fr"},
      {"xn--amli-9oa.fr", Disguise::specialLetters, ""},
      {"impôts-gouv.fr", Disguise::specialLetters, ""},
      {"bit.ly", Disguise::shortener, ""},
      {"www.tinyurl.com", Disguise::shortener, ""},
      // Real sites and ordinary names.
      {"ameli.fr", Disguise::none, ""},
      {"assure.ameli.fr", Disguise::none, ""},
      {"www.impots.gouv.fr", Disguise::none, ""},
      {"amelioration-habitat.fr", Disguise::none, ""},  // a longer word is not the name
      {"marmiton.org", Disguise::none, ""},
      {"camelia.fr", Disguise::none, ""},
  };
  for (const Case& c : cases) {
    const LookAlike found = lookAlike(c.host);
    EXPECT_EQ(found.disguise, c.disguise) << c.host;
    EXPECT_EQ(found.imitated, c.imitated) << c.host;
  }
}

TEST(ImpersonatedOrganisations, OfficialSitesAreTheirsAndTheirSubdomains) {
  const auto organisations = impersonatedOrganisations();
  // Picks the organisation whose name ends with the given text; the find result is dereferenced,
  // so each name asked for below must be present.
  const auto named = [&](std::string_view name) {
    return *std::ranges::find_if(organisations, [&](const Organisation& o) { return o.name.ends_with(name); });
  };
  EXPECT_TRUE(isOfficialHost(named("Assurance Maladie"), "assure.ameli.fr"));
  EXPECT_FALSE(isOfficialHost(named("Assurance Maladie"), "faux-ameli.fr"));
  EXPECT_TRUE(isOfficialHost(named("administration fiscale"), "www.impots.gouv.fr"));
  EXPECT_FALSE(isOfficialHost(named("administration fiscale"), "impots.gouv.fr.faux.com"));
  EXPECT_TRUE(isOfficialHost(named("BNP Paribas"), "mabanque.bnpparibas"));
  EXPECT_TRUE(isOfficialHost(named("La Poste"), "www.laposte.fr"));
}

}  // namespace
}  // namespace talverine
