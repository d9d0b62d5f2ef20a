// Web addresses as the system's parser reads them; the same expectations hold
// on every system the program runs on.
#include "core/url.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

// When `parses` is false, the other fields are not checked. `userInfo` says whether a user name,
// with or without a password, came before the host.
struct ParseCase {
  const char* text;
  bool parses;
  const char* host;
  const char* path;
  bool userInfo;
};

// Only http and https addresses with a host parse. The scheme comes back in lower case, so "HTTPS"
// reads as "https". A bare host gets the path "/", and the query is not part of the path. Other
// schemes, a relative path, plain words and empty text give no value.
TEST(Url, OnlyAbsoluteWebAddressesWithAHostParse) {
  const ParseCase cases[] = {
      {"https://localhost/verifier?source=talverine", true, "localhost", "/verifier", false},
      {"HTTPS://localhost", true, "localhost", "/", false},
      {"http://127.0.0.1:8080/a/b", true, "127.0.0.1", "/a/b", false},
      {"https://marie@localhost/", true, "localhost", "/", true},
      {"https://a:b@localhost/", true, "localhost", "/", true},
      {"ftp://localhost/file", false, "", "", false},
      {"javascript:alert(1)", false, "", "", false},
      {"/downloads/x.exe", false, "", "", false},
      {"pas une adresse", false, "", "", false},
      {"", false, "", "", false},
  };
  for (const auto& c : cases) {
    const auto url = parseUrl(c.text);
    // ASSERT ends the test at the first wrong parse result rather than going on to compare fields.
    ASSERT_EQ(url.has_value(), c.parses) << c.text;
    if (!url) continue;
    EXPECT_EQ(url->host, c.host) << c.text;
    EXPECT_EQ(url->path, c.path) << c.text;
    EXPECT_EQ(url->userInfo, c.userInfo) << c.text;
    EXPECT_TRUE(url->scheme == "https" || url->scheme == "http") << c.text;
  }
}

// A port that is not the scheme's own is kept as written. No port gives an empty string.
TEST(Url, PortsAreKeptWhenTheyChangeTheDestination) {
  EXPECT_EQ(parseUrl("https://localhost:20443/x")->port, "20443");
  EXPECT_EQ(parseUrl("https://localhost/x")->port, "");
  // The scheme's own port may or may not be written back; it names the same place.
  const std::string same = parseUrl("https://localhost:443/x")->port;
  // Accepting both an empty port and "443" keeps the test true whichever one the system's parser
  // writes back.
  EXPECT_TRUE(same.empty() || same == "443") << same;
}

struct ResolveCase {
  const char* base;
  const char* reference;
  const char* resolved;  // nullptr when refused
};

// Relative, root-relative and scheme-relative references resolve against the base address. A move
// from https to plain http is still resolved here, while a javascript: reference gives no value.
TEST(Url, RedirectTargetsResolveAgainstTheAddressAsked) {
  const ResolveCase cases[] = {
      {"https://localhost/a/b", "../c", "https://localhost/c"},
      {"https://localhost/a/b", "/downloads/x.exe", "https://localhost/downloads/x.exe"},
      {"https://localhost/a/b", "//other.example/x", "https://other.example/x"},
      {"https://localhost/a/b", "http://localhost/x", "http://localhost/x"},
      {"https://localhost/a/b", "javascript:alert(1)", nullptr},
  };
  for (const auto& c : cases) {
    const auto resolved = resolveUrl(c.base, c.reference);
    if (!c.resolved) {
      EXPECT_FALSE(resolved.has_value()) << c.reference;
    } else {
      // `value_or` turns an unexpected refusal into a readable mismatch instead of the exception
      // that `value()` would throw.
      EXPECT_EQ(resolved.value_or("(refusée)"), c.resolved) << c.reference;
    }
  }
}

}  // namespace
}  // namespace talverine
