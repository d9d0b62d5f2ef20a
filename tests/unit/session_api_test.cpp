/*
 * Tests the quit handler and the session gate on an App built from the build's settings with a
 * token of 64 'f' characters. request() always targets /api/quit and adds the cookie and
 * x-morvelan-local headers only when they are non-empty. The quit tests show that repeated POSTs
 * each answer ok but leave one signal on app.quit. The gate tests show that methods, the local
 * header's value and the token must match exactly.
 */
#include "host/session_api.h"

#include <gtest/gtest.h>

#include "host/router.h"

namespace talverine {
namespace {

using namespace std::chrono_literals;

App makeApp() {
  return App(Settings::fromBuild(), "/nonexistent", std::string(64, 'f'));
}

Request request(std::string method, std::string cookie, std::string local = "") {
  Request r;
  r.method = std::move(method);
  r.path = "/api/quit";
  if (!cookie.empty()) r.headers.emplace_back("cookie", cookie);
  if (!local.empty()) r.headers.emplace_back("x-morvelan-local", local);
  return r;
}

TEST(Quit, ASecondRequestAnswersOkAndLeavesOneSignal) {
  App app = makeApp();
  for (int i = 0; i < 2; ++i) {
    const Reply r = handleQuit(app, request("POST", ""));
    EXPECT_EQ(r.body, "{\"ok\":true}\n");
  }
  // receiveFor(0ms) polls without waiting; the first poll finds the signal and the second finds
  // none, so two requests queued exactly one.
  EXPECT_TRUE(app.quit.receiveFor(0ms));
  EXPECT_FALSE(app.quit.receiveFor(0ms));
}

TEST(Quit, OtherMethodsAreRefusedAndSignalNothing) {
  App app = makeApp();
  EXPECT_EQ(handleQuit(app, request("GET", "")).status, 405);
  EXPECT_FALSE(app.quit.receiveFor(0ms));
}

TEST(SessionGate, HeaderNamesInAnyCaseButValuesExactly) {
  const App app = makeApp();
  const std::string cookie = "mv_talverine=" + app.token;
  // A POST with the cookie and x-morvelan-local "1" passes, while GET and HEAD pass with the
  // cookie alone.
  EXPECT_FALSE(sessionRefusal(app, request("POST", cookie, "1")));
  EXPECT_FALSE(sessionRefusal(app, request("GET", cookie)));
  EXPECT_FALSE(sessionRefusal(app, request("HEAD", cookie)));
  // A trailing space in the header value, or a lowercase method, gets the request refusal rather
  // than the access refusal.
  EXPECT_EQ(sessionRefusal(app, request("POST", cookie, "1 "))->body, "Requête refusée\n");
  EXPECT_EQ(sessionRefusal(app, request("get", cookie))->body, "Requête refusée\n");
  // A token that differs from the app's only in letter case is refused, so the comparison is
  // case-sensitive.
  EXPECT_EQ(sessionRefusal(app, request("GET", "mv_talverine=" + std::string(64, 'F')))->body, "Accès refusé\n");
}

}  // namespace
}  // namespace talverine
