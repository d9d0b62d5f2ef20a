// The outbound client against the stand-in support site on loopback: whom it
// trusts, which redirects it follows, how it hands over and stops a body.

#include "core/https_client.h"

#include <gtest/gtest.h>

#include "support_site.h"

namespace talverine {
namespace {

using testing::Answer;
using testing::SupportSite;

constexpr const char* kPath = "/downloads/fichier";

// What fetch gathers: the head from the first callback, the body up to its limit, and the client's
// outcome.
struct Received {
  ResponseHead head;
  std::string body;
  ExchangeOutcome outcome;
};

// The body callback appends at most bodyLimit minus what is already held and returns false once
// the limit is reached, asking the client to stop; with a limit of 1000 and a first piece of 4096
// bytes, 1000 would be kept and the transfer stopped.
Received fetch(const HttpsClient& client, const std::string& url, size_t bodyLimit = 1 << 20) {
  Received r;
  r.outcome = client.get(url, {[&](const ResponseHead& h) {
                                 r.head = h;
                                 return true;
                               },
                               [&](std::string_view piece) {
                                 r.body.append(piece.substr(0, bodyLimit - r.body.size()));
                                 return r.body.size() < bodyLimit;
                               }});
  return r;
}

// The site's CA file is passed as the extra authority; without it the site's certificate is not
// trusted.
HttpsClient clientFor(const SupportSite& site, RedirectPolicy redirects = {},
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  return HttpsClient({timeout, std::move(redirects), site.caFile()});
}

TEST(HttpsClient, TrustsTheSystemStoreAndTheNamedAuthorityOnly) {
  SupportSite site;
  site.publish(kPath, Answer::content("contenu"));

  const Received trusted = fetch(clientFor(site), site.base() + kPath);
  EXPECT_EQ(trusted.outcome.transfer.error(), "");
  EXPECT_EQ(trusted.head.status, 200);
  EXPECT_EQ(trusted.body, "contenu");

  // An empty CA path and a path to no file both leave the site untrusted, so the exchange fails
  // before any head arrives.
  for (const std::string& extraCa : {std::string(), std::string("/nonexistent/ca.pem")}) {
    const Received refused = fetch(HttpsClient({std::chrono::seconds(10), {}, extraCa}), site.base() + kPath);
    EXPECT_NE(refused.outcome.transfer.error(), "") << extraCa;
    EXPECT_FALSE(refused.outcome.headArrived) << extraCa;
  }
  // The certificate names localhost and 127.0.0.1, not this loopback address.
  const Received wrongName = fetch(clientFor(site), "https://127.0.0.2:" + std::to_string(site.port()) + kPath);
  EXPECT_FALSE(wrongName.outcome.headArrived);
}

TEST(HttpsClient, SendsTheProductUserAgent) {
  SupportSite site;
  site.publish(kPath, Answer::content("x").afterRedirects(1));
  fetch(clientFor(site), site.base() + kPath);
  const auto seen = site.requests();
  ASSERT_EQ(seen.size(), 2u);
  // One redirect plus the final request make two, and each must carry the same user agent.
  for (const auto& s : seen) EXPECT_EQ(s.userAgent, "MorvelanTalverine/0.6.0") << s.target;
}

TEST(HttpsClient, FollowsRedirectsByItsPolicy) {
  SupportSite site;
  const std::string port = std::to_string(site.port());
  // The first number is the redirect limit; an empty host lets redirects go anywhere, a named host
  // restricts them to it.
  const RedirectPolicy anywhere{3, ""};
  const RedirectPolicy siteOnly{2, "localhost"};
  struct Case {
    const char* name;
    RedirectPolicy policy;
    int redirects;
    std::string leaveFor;  // base of the last redirect
    std::string error;
    int requests;  // reaching the site
  };
  // The last field counts hits on kPath: three redirects then the content make 4, and with a
  // fourth redirect refused the count is still 4. The capitals case shows the host comparison
  // ignores case; plain http is refused even towards the allowed host.
  const Case cases[] = {
      {"three followed", anywhere, 3, "", "", 4},
      {"fourth refused", anywhere, 4, "", "trop de redirections", 4},
      {"any host", anywhere, 1, "https://127.0.0.1:" + port, "", 2},
      {"two followed", siteOnly, 2, "", "", 3},
      {"third refused", siteOnly, 3, "", "trop de redirections", 3},
      {"host in capitals", siteOnly, 1, "https://LOCALHOST:" + port, "", 2},
      {"other host", siteOnly, 1, "https://127.0.0.1:" + port, "redirection hors Morvelan refusée", 1},
      {"plain http", siteOnly, 1, "http://localhost:" + port, "redirection hors Morvelan refusée", 1},
  };
  for (const auto& c : cases) {
    site.publish(kPath, Answer::content("fin").afterRedirects(c.redirects, c.leaveFor));
    const int before = site.requestsFor(kPath);
    const Received r = fetch(clientFor(site, c.policy), site.base() + kPath);
    EXPECT_EQ(r.outcome.transfer.error(), c.error) << c.name;
    EXPECT_EQ(r.body, c.error.empty() ? "fin" : "") << c.name;
    EXPECT_EQ(site.requestsFor(kPath) - before, c.requests) << c.name;
  }
}

TEST(HttpsClient, HandsOverTheHeadAndLetsTheReaderStop) {
  SupportSite site;
  // A 404 with a three-byte body still hands over its head with that declared length.
  site.publish("/absent", Answer::content("non", 404));
  site.publish("/annonce", Answer::declared(90'000'000));
  site.publish("/sans-fin", Answer::endless());
  site.publish("/vide", Answer::content(""));

  const Received missing = fetch(clientFor(site), site.base() + "/absent");
  EXPECT_EQ(missing.head.status, 404);
  EXPECT_EQ(missing.head.declaredLength, 3u);

  // The reader stops at 1000 of 90'000'000 announced bytes; a stop asked by the reader sets
  // stopped and is not a transfer error.
  const Received announced = fetch(clientFor(site), site.base() + "/annonce", 1000);
  EXPECT_EQ(announced.head.declaredLength, 90'000'000u);
  EXPECT_TRUE(announced.outcome.stopped);
  EXPECT_EQ(announced.outcome.transfer.error(), "");

  // No length is declared; the reader's limit keeps exactly 200'000 bytes.
  const Received endless = fetch(clientFor(site), site.base() + "/sans-fin", 200'000);
  EXPECT_EQ(endless.head.declaredLength, std::nullopt);
  EXPECT_EQ(endless.body.size(), 200'000u);
  EXPECT_TRUE(endless.outcome.stopped);

  // An empty body never reaches the limit, so stopped stays false.
  const Received empty = fetch(clientFor(site), site.base() + "/vide");
  EXPECT_EQ(empty.head.status, 200);
  EXPECT_EQ(empty.head.declaredLength, 0u);
  EXPECT_FALSE(empty.outcome.stopped);
  EXPECT_EQ(empty.outcome.transfer.error(), "");
}

// The head arrives in time, but the 5-second timeout still ends the slow body, leaving fewer than
// 100 bytes and a transfer error.
TEST(HttpsClient, TimeOutCoversTheBody) {
  SupportSite site;
  site.publish(kPath, Answer::trickle(std::string(100, 'x'), 200));
  const Received r = fetch(clientFor(site, {}, std::chrono::seconds(5)), site.base() + kPath);
  EXPECT_TRUE(r.outcome.headArrived);
  EXPECT_NE(r.outcome.transfer.error(), "");
  EXPECT_LT(r.body.size(), 100u);
}

}  // namespace
}  // namespace talverine
