// Reading the update manifest from the stand-in support site, and the check
// endpoint's answers.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/support_site.h"
#include "support_site.h"
#include "update/update_api.h"
#include "update/update_info.h"

namespace talverine {
namespace {

using testing::Answer;
using testing::SupportSite;

// kManifestPath as a std::string: the path where each case publishes its answer.
const std::string kManifest = std::string(kManifestPath);

// fetchUpdateInfo accepts only a status 200 answer and reads the first JSON value in it, ignoring
// any bytes after it. It follows up to three redirects; a fourth gives "trop de redirections", and
// another status gives "http" with the number. An empty body, non-JSON text, a cut value, an array
// or a version that is not a string all give "manifeste illisible".
TEST(FetchUpdateInfo, ReadsTheFirstJsonValueOfAStatus200Answer) {
  SupportSite site;
  const std::string object = R"({"version":"0.7.0","url":"https://exemple/x","sha256":"ab","notes":"Plus simple"})";
  // The object's end lies past byte 70'000; the case below expects it cut at 65536 bytes and
  // refused as unreadable.
  const std::string cutObject = R"({"version":"0.7.0",)" + std::string(70'000, ' ') + R"("notes":""})";
  struct Case {
    const char* name;
    Answer answer;
    std::string error;  // empty: read, with the version below
    std::string version;
  };
  // "null" is read successfully with an empty version, unlike an array or a numeric version, which
  // are refused.
  const Case cases[] = {
      {"object", Answer::content(object), "", "0.7.0"},
      {"bytes after the value", Answer::content(object + "\n<html>" + std::string(100'000, 'x')), "", "0.7.0"},
      {"null reads as empty", Answer::content("null"), "", ""},
      {"unknown keys ignored", Answer::content(R"({"version":"2","extra":[1,2]})"), "", "2"},
      {"three redirects", Answer::content(object).afterRedirects(3), "", "0.7.0"},
      {"not found", Answer::content("introuvable", 404), "http 404", ""},
      {"server error", Answer::content(object, 500), "http 500", ""},
      {"fourth redirect", Answer::content(object).afterRedirects(4), "trop de redirections", ""},
      {"empty body", Answer::content(""), "manifeste illisible", ""},
      {"not JSON", Answer::content("<html>bonjour</html>"), "manifeste illisible", ""},
      {"value cut at 65536 bytes", Answer::content(cutObject), "manifeste illisible", ""},
      {"array", Answer::content("[1,2]"), "manifeste illisible", ""},
      {"version as a number", Answer::content(R"({"version":7})"), "manifeste illisible", ""},
  };
  // One shared client serves every case; publish replaces the answer at the manifest path before
  // each fetch.
  const HttpsClient client = HttpsClient::shared(site.settings());
  for (const auto& c : cases) {
    site.publish(kManifest, c.answer);
    const Expected<UpdateInfo> fetched = fetchUpdateInfo(client, site.settings());
    EXPECT_EQ(fetched.error(), c.error) << c.name;
    // version is read only when fetched holds a value.
    EXPECT_EQ(fetched ? fetched->version : "", c.version) << c.name;
  }
}

TEST(FetchUpdateInfo, GivesUpAfterSevenSeconds) {
  SupportSite site;
  // The answer trickles out slowly, so the fetch has to end on its own time limit; the test checks
  // for some error and for at least seven seconds spent.
  site.publish(kManifest, Answer::trickle(R"({"version":"9.9.9"})", 500));
  const auto started = std::chrono::steady_clock::now();
  const Expected<UpdateInfo> fetched = fetchUpdateInfo(HttpsClient::shared(site.settings()), site.settings());
  EXPECT_NE(fetched.error(), "");
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(7));
}

// handleUpdateCheck answers 200 to both GET and POST with available, the current version and, when
// the fetch succeeds, the manifest under update. The manifest's keys are rewritten in the order
// version, url, sha256, notes, with notes left out when empty, url and sha256 empty when missing,
// and < and > escaped. available is true only for "0.7.0" against "0.6.0"; an equal version or
// "abc" gives false.
TEST(HandleUpdateCheck, AnswersAvailabilityAndTheManifestAsReceived) {
  SupportSite site;
  const Settings settings = site.settings();
  const HttpsClient client = HttpsClient::shared(settings);
  struct Case {
    const char* name;
    Answer manifest;
    std::string answer;
  };
  const Case cases[] = {
      {"newer", Answer::content(R"({"notes":"Plus <simple>","sha256":"AB","url":"https://x/y","version":"0.7.0"})"),
       R"({"available":true,"current":"0.6.0","update":{"version":"0.7.0","url":"https://x/y","sha256":"AB",)"
       R"("notes":"Plus \u003csimple\u003e"}})"
       "\n"},
      {"same version, no notes", Answer::content(R"({"version":"0.6.0","notes":""})"),
       R"({"available":false,"current":"0.6.0","update":{"version":"0.6.0","url":"","sha256":""}})"
       "\n"},
      {"letters", Answer::content(R"({"version":"abc"})"),
       R"({"available":false,"current":"0.6.0","update":{"version":"abc","url":"","sha256":""}})"
       "\n"},
      {"not found", Answer::content("", 404),
       R"({"available":false,"current":"0.6.0"})"
       "\n"},
  };
  for (const auto& c : cases) {
    site.publish(kManifest, c.manifest);
    for (const char* method : {"GET", "POST"}) {
      Request req;
      req.method = method;
      req.path = "/api/update/check";
      const Reply reply = handleUpdateCheck(client, settings, req);
      // Even a failed manifest fetch answers 200; the failure shows only as a missing update key.
      EXPECT_EQ(reply.status, 200) << c.name;
      EXPECT_EQ(reply.body, c.answer) << c.name << " " << method;
    }
  }
}

}  // namespace
}  // namespace talverine
