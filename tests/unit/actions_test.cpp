#include "desk/actions.h"

#include <gtest/gtest.h>

#include "platform/web_address.h"

namespace talverine {
namespace {

TEST(ServerActions, KindsAreComparedExactly) {
  const std::pair<const char*, ServerAction> cases[] = {
      {"url", ServerAction::openSupportPage}, {"explorer", ServerAction::stayInside},
      {"settings", ServerAction::stayInside}, {"URL", ServerAction::refused},
      {"Settings", ServerAction::refused},    {"diagnose", ServerAction::refused},
      {"guide", ServerAction::refused},       {"", ServerAction::refused},
  };
  for (const auto& [kind, action] : cases) EXPECT_EQ(serverActionFor(kind), action) << kind;
}

TEST(SupportPageAddress, OnlySecurePagesOfTheSupportHost) {
  Settings site;
  site.supportHost = "localhost";
  site.supportPort = 8443;  // where a stand-in site listens
  const std::pair<const char*, const char*> cases[] = {
      {"https://localhost/verifier?source=talverine&contexte=stockage",
       "https://localhost/verifier?source=talverine&contexte=stockage"},
      {"HTTPS://LOCALHOST/antivirus?source=talverine", "https://LOCALHOST/antivirus?source=talverine"},
      {"https://localhost:443/verifier", "https://localhost:443/verifier"},
      {"https://localhost:8443/verifier", "https://localhost:8443/verifier"},
      {"https://localhost", "https://localhost/"},
      {"http://localhost/verifier", nullptr},
      {"https://www.localhost/verifier", nullptr},
      {"https://localhost.evil.test/", nullptr},
      {"https://localhost:444/verifier", nullptr},
      {"https://127.0.0.1/verifier", nullptr},
      {"https://evil.test\\@localhost/", nullptr},  // a browser would go to evil.test
      {"https://user:secret@localhost/", nullptr},
      {"ftp://localhost/", nullptr},
      {"javascript:alert(1)", nullptr},
      {"localhost/verifier", nullptr},
      {"pas une adresse", nullptr},
      {"", nullptr},
  };
  for (const auto& [value, address] : cases) {
    const auto got = supportPageAddress(value, site);
    // The address is handed on as the system's parser writes it out (Windows
    // also lowers the host and drops the default port).
    if (address)
      EXPECT_EQ(got, platform::parseWebAddress(address)->text) << value;
    else
      EXPECT_FALSE(got) << value << " gave " << got.value_or("");
  }
}

TEST(SupportPageAddress, ProductionSiteAcceptsOnlyPort443) {
  Settings site;
  site.supportHost = "morvelan.fr";
  EXPECT_TRUE(supportPageAddress("https://Morvelan.FR:443/verifier", site));
  EXPECT_FALSE(supportPageAddress("https://morvelan.fr:8443/verifier", site));
}

}  // namespace
}  // namespace talverine
