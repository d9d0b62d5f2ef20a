/*
 * Checks findLinkHosts, which pulls the host of each web address out of message text, and
 * registrableDomain, which reduces a host to the part its owner registered. The cases fix the
 * rules: hosts come out lower-cased, without scheme, port, path, query or user part, once per
 * occurrence and in text order. Trailing punctuation is dropped. E-mail addresses, file names,
 * numbers, abbreviations and words joined by a dot yield no host.
 */
#include "advice/link_finder.h"

#include <gtest/gtest.h>

#include "advice/registrable_domain.h"

namespace talverine {
namespace {

using Hosts = std::vector<std::string>;

TEST(LinkFinder, FindsAddressesAsMessagesWriteThem) {
  struct Case {
    const char* text;
    Hosts hosts;
  };
  const Case cases[] = {
      {"Payez sur colis-suivi.info/x7 avant ce soir", {"colis-suivi.info"}},
      {"ameli-renouvellement.fr", {"ameli-renouvellement.fr"}},
      {"Rendez-vous sur Ameli.fr.", {"ameli.fr"}},
      {"AMELI.FR", {"ameli.fr"}},
      {"voir https://Assure.Ameli.fr:443/compte?x=1 puis www.impots.gouv.fr",
       {"assure.ameli.fr", "www.impots.gouv.fr"}},
      {"http://ameli.fr@faux-site.com/login", {"faux-site.com"}},
      {"https://faux.com/ameli.fr/page", {"faux.com"}},
      {"(colis.fr) «colis.fr» suspect...colis.com", {"colis.fr", "colis.fr", "colis.com"}},
      {"t.me/arnaque et t.me", {"t.me"}},  // a word-like ending counts with a path only
      {"impôts-gouv.fr", {"impôts-gouv.fr"}},
      {"xhttps://y www.exemple.test", {"y", "www.exemple.test"}},
      // Not addresses.
      {"Le Dr. Martin, 12.50 €, etc. Version 2.0.1", {}},
      {"Bonjour.Merci M.Dupont", {}},
      {"ok.je pars, merci.au revoir, photos.zip", {}},
      {"Écris à marie.dupont@gmail.com ou mamie@orange.fr", {}},
      {"facture.pdf et photo.jpg", {}},
      {"a..b -.fr www.", {}},
      {"http:// et https://", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(findLinkHosts(c.text), c.hosts) << c.text;
}

TEST(LinkFinder, RegistrableDomainIsWhatTheOwnerChose) {
  struct Case {
    const char* host;
    const char* registrable;
  };
  // Multi-label endings such as co.uk or github.io keep one label above them, gouv.fr stands as
  // itself, and four dotted numbers are kept whole. An unknown ending, a single label or three
  // numbers give an empty string.
  const Case cases[] = {
      {"ameli.fr", "ameli.fr"},
      {"assure.ameli.fr", "ameli.fr"},
      {"www.impots.gouv.fr", "impots.gouv.fr"},
      {"gouv.fr", "gouv.fr"},
      {"a.b.bbc.co.uk", "bbc.co.uk"},
      {"faux-ameli.github.io", "faux-ameli.github.io"},
      {"mabanque.bnpparibas", "mabanque.bnpparibas"},
      {"185.23.4.5", "185.23.4.5"},
      {"www.exemple.test", ""},
      {"localhost", ""},
      {"1.2.3", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(registrableDomain(c.host), c.registrable) << c.host;
}

}  // namespace
}  // namespace talverine
