// Requests no window would send, thrown at the real program: each gets a
// clear refusal, and the program goes on serving the window, unharmed.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "raw_http.h"
#include "running_app.h"

namespace talverine::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Plain-text refusal that most cases expect, newline included.
constexpr const char* kInvalid = "Données invalides\n";
// Profile stored before the non-UTF-8 cases, so that the profile read afterwards can be compared
// with it.
constexpr const char* kSavedProfile = R"({"analogy":"garden","voice":true})";

// One hand-built request, with the status it must get and, optionally, the exact body of the
// answer.
struct AbuseCase {
  std::string name;
  std::string request;  // raw bytes, sent whole
  int status;
  std::string body;  // expected body; empty to skip
};

/// The JSON endpoints, each with the text member it reads and what it answers
/// a body it cannot decode with.
struct JsonEndpoint {
  std::string path;
  std::string member;
  int status;
  std::string body;
};

// The action endpoint is not sent a body with only this member. The loop below gives it a "kind"
// as well.
const std::vector<JsonEndpoint> kJsonEndpoints{
    {"/api/profile", "analogy", 400, kInvalid},
    {"/api/files/search", "query", 400, kInvalid},
    {"/api/files/open", "path", 400, kInvalid},
    {"/api/analyze", "text", 400, kInvalid},
    {"/api/action", "value", 400, kInvalid},
    // Speech counts an unreadable body as nothing to read.
    {"/api/speak", "text", 200, "{\"ok\":false}\n"},
};

/// Strings no JSON text may hold: bytes that are not UTF-8. (A surrogate
/// escape without its other half is read as U+FFFD, see typed_text_test.)
const std::vector<std::pair<std::string, std::string>> kBadStrings{
    {"byte ff", "a\xff"},
    {"overlong slash", "\xc0\xaf"},
    {"truncated sequence", "\xe2\x82"},
    {"encoded surrogate", "\xed\xa0\x80"},
};

// Runs against one program shared by the suite, so each case also checks that the program still
// serves the window afterwards.
class Abuse : public SharedAppSuite {
 protected:
  /// A request with the session cookie, the local header and
  /// "Connection: close", so that the answer ends with the connection.
  static std::string request(const std::string& method, const std::string& target, const std::string& headers = "",
                             const std::string& body = "") {
    // "Connection: close" lets readAnswer take everything up to the close as a single answer.
    // Without the cookie and the local header, a request is refused with 403 before its body is
    // judged.
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + app_->cookie() +
           "\r\nX-Morvelan-Local: 1\r\nConnection: close\r\n" + headers + "\r\n" + body;
  }
  // Content-Length is the byte count of the body. Non-UTF-8 bytes are counted as bytes.
  static std::string post(const std::string& path, const std::string& body) {
    return request("POST", path,
                   "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n", body);
  }

  /// Sends the case and reads the answer; the read time-out of the server
  /// (5 s) is the longest a case may wait.
  static std::string exchange(const std::string& bytes) {
    RawConnection conn(app_->port());
    EXPECT_TRUE(conn.connected());
    conn.send(bytes);
    // Waiting 15 s leaves room beyond the server's 5 s read time-out, so a case that is answered
    // only after that time-out still gets its status.
    return conn.readAnswer(15s);
  }

  /// The window's page and the about answer are still served and the process runs.
  static void expectStillServing(const std::string& name) {
    ASSERT_TRUE(app_->running()) << name;
    auto about = app_->get("/api/about");
    ASSERT_TRUE(about) << name;
    EXPECT_EQ(about->status, 200) << name;
    // "0.6.0" is the version the program under test reports. Any other value fails every case.
    EXPECT_EQ(json::parse(about->body, nullptr, false).value("version", ""), "0.6.0") << name;
    auto page = app_->get("/");
    ASSERT_TRUE(page) << name;
    EXPECT_EQ(page->status, 200) << name;
  }

  // Cases run in order on fresh connections. A case that broke the program fails its own name at
  // expectStillServing.
  static void runCases(const std::vector<AbuseCase>& cases) {
    for (const AbuseCase& c : cases) {
      const std::string answer = exchange(c.request);
      EXPECT_EQ(rawStatus(answer), c.status) << c.name << "\n" << answer.substr(0, 300);
      if (!c.body.empty()) {
        EXPECT_EQ(rawBody(answer), c.body) << c.name;
      }
      // Checked after each case, so a crash is tied to the request that caused it.
      expectStillServing(c.name);
    }
  }
};

TEST_F(Abuse, BrokenFramingAndHeaderFloodsAreRefused) {
  std::string manyHeaders;
  // 10,000 lines such as "X-Flood-42: v".
  for (int i = 0; i < 10000; ++i) manyHeaders += "X-Flood-" + std::to_string(i) + ": v\r\n";
  const std::string tinyJson = "{}";
  runCases({
      {"header line of 1 MiB", request("GET", "/api/about", "X-Long: " + std::string(1 << 20, 'a') + "\r\n"), 400,
       kInvalid},
      {"request line of 1 MiB", request("GET", "/api/about?q=" + std::string(1 << 20, 'a')), 414, kInvalid},
      {"10,000 headers", request("GET", "/api/about", manyHeaders), 400, kInvalid},
      {"unknown method", request("BREW", "/api/about"), 400, kInvalid},
      {"no version", "GET /api/about\r\n\r\n", 400, kInvalid},
      {"length and chunked together",
       request("POST", "/api/profile", "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n", "2\r\n{}\r\n0\r\n\r\n"),
       400, kInvalid},
      {"two lengths", request("POST", "/api/profile", "Content-Length: 2\r\nContent-Length: 3\r\n", tinyJson), 400,
       kInvalid},
      {"negative length", request("POST", "/api/profile", "Content-Length: -2\r\n", tinyJson), 400, kInvalid},
      {"length beyond 64 bits",
       request("POST", "/api/profile", "Content-Length: 99999999999999999999999\r\n", tinyJson), 400, kInvalid},
      {"length of a terabyte, body stops short",
       request("POST", "/api/profile", "Content-Length: 1000000000000\r\n", tinyJson), 400, kInvalid},
      {"length in hexadecimal", request("POST", "/api/profile", "Content-Length: 0x2\r\n", tinyJson), 400, kInvalid},
      {"chunked body that never ends",
       request("POST", "/api/profile", "Transfer-Encoding: chunked\r\n", "1\r\n{\r\n1\r\n \r\n"), 400, kInvalid},
      {"chunk size that is not a number",
       request("POST", "/api/profile", "Transfer-Encoding: chunked\r\n", "zz\r\n{}\r\n0\r\n\r\n"), 400, kInvalid},
  });
}

TEST_F(Abuse, JsonNestedBeyondReasonIsRefusedWithinTheLimit) {
  const std::string open(100000, '[');
  // 65,000 opening and 65,000 closing brackets: 130,000 bytes of valid JSON that is refused for
  // its depth alone.
  const std::string balanced = std::string(65000, '[') + std::string(65000, ']');
  // 20,000 repetitions of {"a": make 100,000 bytes of objects that are never closed.
  const std::string objects = [] {
    std::string s;
    for (int i = 0; i < 20000; ++i) s += "{\"a\":";
    return s;
  }();
  runCases({
      {"100,000 arrays never closed", post("/api/analyze", open), 400, kInvalid},
      {"65,000 arrays closed", post("/api/analyze", balanced), 400, kInvalid},
      {"100,000 arrays inside the text member", post("/api/analyze", "{\"text\":" + open), 400, kInvalid},
      {"20,000 objects never closed", post("/api/analyze", objects), 400, kInvalid},
      {"nesting cut by the profile limit", post("/api/profile", std::string(70000, '[')), 400, kInvalid},
  });
}

TEST_F(Abuse, EveryJsonBodyRefusesTextThatIsNotUnicode) {
  // Saved first, so that the unchanged profile can be shown after the bad bodies.
  auto before = app_->post("/api/profile", kSavedProfile);
  ASSERT_TRUE(before);
  ASSERT_EQ(before->status, 200);

  std::vector<AbuseCase> cases;
  for (const JsonEndpoint& endpoint : kJsonEndpoints) {
    for (const auto& [name, text] : kBadStrings) {
      // Builds 6 endpoints times 4 strings, 24 cases. Each puts the raw bytes inside the member
      // that endpoint reads.
      std::string body = "{\"" + endpoint.member + "\":\"" + text + "\"}";
      // A kind it accepts is supplied, so that the refusal comes from the bytes in "value" and not
      // from a missing or unknown kind.
      if (endpoint.path == "/api/action") body = "{\"kind\":\"url\",\"value\":\"" + text + "\"}";
      cases.push_back({endpoint.path + ", " + name, post(endpoint.path, body), endpoint.status, endpoint.body});
    }
  }
  runCases(cases);

  // Nothing was stored: the profile in memory and on disk is the one saved.
  auto after = app_->get("/api/profile");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->body, before->body);
  const json file = json::parse(readFile(app_->dataDir() + "/profile.json"), nullptr, false);
  ASSERT_FALSE(file.is_discarded());
  EXPECT_EQ(file, json::parse(before->body));
}

TEST_F(Abuse, NulBytesAndClimbingPathsNeverReachAFile) {
  // Each climbing target ends in this fixed name. A 404 shows that no file was reached, whatever
  // the spelling of the climb.
  const std::string climb = "CMakeLists.txt";
  // An explicit length keeps the raw NUL inside the std::string; built from a plain C string, it
  // would end there. Escaped and raw NULs give 400. Climbs give 404, with the body left unchecked.
  runCases({
      {"NUL in the path", request("GET", "/app.js%00.png"), 400, kInvalid},
      {"raw NUL in the path", request("GET", std::string("/app.js\0.png", 11)), 400, kInvalid},
      {"NUL in the query", request("GET", "/api/diagnose?key=slow%00"), 400, kInvalid},
      {"raw NUL in the query", request("GET", std::string("/api/diagnose?key=a\0b", 21)), 400, kInvalid},
      {"NUL in an API path", request("GET", "/api/about%00"), 400, kInvalid},
      {"dot-dot", request("GET", "/../../" + climb), 404, ""},
      {"encoded dot-dot", request("GET", "/%2e%2e/%2e%2e/" + climb), 404, ""},
      {"encoded slash", request("GET", "/assets/..%2f..%2f" + climb), 404, ""},
      {"double-encoded dot-dot", request("GET", "/%252e%252e/%252e%252e/" + climb), 404, ""},
      {"backslashes", request("GET", "/..\\..\\" + climb), 404, ""},
      {"encoded backslashes", request("GET", "/..%5c..%5c" + climb), 404, ""},
      {"NUL after a climb", request("GET", "/../" + climb + "%00.js"), 400, kInvalid},
      {"absolute path", request("GET", "//etc/passwd"), 404, ""},
  });
}

TEST_F(Abuse, WhatFollowsARefusedBodyOnItsConnectionIsNeverReadAsARequest) {
  // Sets "garden", the value that must survive every case.
  ASSERT_TRUE(app_->post("/api/profile", R"({"analogy":"garden"})"));
  // A request hidden at the end of each body: read as one, it would change the profile.
  const std::string hidden = post("/api/profile", R"({"analogy":"sport"})");
  // The JSON string is never closed. A CRLF and a full request that would set "sport" come after
  // 70,000 characters, so the request lies past the size limit.
  const std::string overProfile = "{\"analogy\":\"" + std::string(70000, 'a') + "\r\n" + hidden;
  const std::string overAnalyze = "{\"text\":\"" + std::string(140000, 'a') + "\r\n" + hidden;
  // Wraps a body in a single chunk with its size in hex followed by the zero-size closing chunk.
  // Example: a 4096-byte body gets "1000\r\n". The 20-byte buffer holds 16 hex digits, CRLF and
  // the NUL.
  const auto chunked = [](const std::string& body) {
    char size[20];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    return size + body + "\r\n0\r\n\r\n";
  };
  // No "Connection: close" here, so the connection stays open for a second request.
  const std::string keepAlive = "Host: 127.0.0.1\r\nContent-Type: application/json\r\n";
  // Left out of the third case, which must therefore be refused with 403 before its body counts.
  const std::string session = "Cookie: " + app_->cookie() + "\r\nX-Morvelan-Local: 1\r\n";
  struct Case {
    std::string name;
    std::string request;
    int status;
  };
  const std::vector<Case> cases{
      {"beyond the limit, declared length",
       "POST /api/profile HTTP/1.1\r\n" + keepAlive + session +
           "Content-Length: " + std::to_string(overProfile.size()) + "\r\n\r\n" + overProfile,
       400},
      {"beyond the limit, chunked",
       "POST /api/analyze HTTP/1.1\r\n" + keepAlive + session + "Transfer-Encoding: chunked\r\n\r\n" +
           chunked(overAnalyze),
       400},
      {"refused by the gate",
       "POST /api/profile HTTP/1.1\r\n" + keepAlive + "Content-Length: " + std::to_string(overProfile.size()) +
           "\r\n\r\n" + overProfile,
       403},
  };
  for (const Case& c : cases) {
    RawConnection conn(app_->port());
    ASSERT_TRUE(conn.connected()) << c.name;
    ASSERT_TRUE(conn.send(c.request)) << c.name;
    // Reads one answer. The connection is still open, so the same connection is used again next.
    EXPECT_EQ(rawStatus(conn.readAnswer(15s)), c.status) << c.name;
    // The next request on the same connection is the next one answered.
    ASSERT_TRUE(conn.send(request("GET", "/api/about"))) << c.name;
    EXPECT_EQ(rawStatus(conn.readAnswer(15s)), 200) << c.name;
    expectStillServing(c.name);
  }
  // Any hidden request run as a request would have left "sport" here.
  auto profile = app_->get("/api/profile");
  ASSERT_TRUE(profile);
  EXPECT_EQ(json::parse(profile->body)["analogy"], "garden");
}

// Uses its own program, not the shared one, so that the peak resident size reflects only these
// floods.
TEST(AbuseMemory, BodiesBeyondTheLimitAreNeverHeldWhole) {
  constexpr size_t kPiece = 1 << 20;
  constexpr size_t kPieces = 50;
  // 8 << 10 is 8,192 KiB. 50 pieces of 1 MiB are 51,200 KiB.
  constexpr long kMostGrowthKiB = 8 << 10;  // far below the 51,200 KiB sent
  RunningApp app;
  ASSERT_TRUE(app.start());
  // 50 MiB of one JSON text that never ends, sent a mebibyte at a time.
  const std::string opening = "{\"text\":\"";
  // The opening of the text plus spaces, filling exactly kPiece bytes, so every piece is 1,048,576
  // bytes.
  const std::string first = opening + std::string(kPiece - opening.size(), ' ');
  const std::string next(kPiece, ' ');
  struct Flood {
    std::string name;
    std::string path;
    bool chunked;
    int status;
  };
  const std::vector<Flood> floods{
      {"declared length to the profile", "/api/profile", false, 400},
      {"chunked to the profile", "/api/profile", true, 400},
      {"declared length to the largest limit", "/api/analyze", false, 400},
      {"chunked to a route that reads no body", "/api/about", true, 200},
  };
  for (const Flood& f : floods) {
    // A peak never falls, so the difference afterwards is the largest growth caused by this flood.
    const long peakBefore = app.peakResidentKiB();
    RawConnection conn(app.port());
    ASSERT_TRUE(conn.connected()) << f.name;
    // The declared length is 52,428,800 bytes, which is kPiece * kPieces.
    const std::string framing =
        f.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(kPiece * kPieces) + "\r\n";
    ASSERT_TRUE(conn.send("POST " + f.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + app.cookie() +
                          "\r\nX-Morvelan-Local: 1\r\nContent-Type: application/json\r\n" + framing + "\r\n"))
        << f.name;
    for (size_t i = 0; i < kPieces; ++i) {
      const std::string& piece = i == 0 ? first : next;
      // "100000" in hex is 1,048,576, the size of each piece.
      ASSERT_TRUE(conn.send(f.chunked ? "100000\r\n" + piece + "\r\n" : piece)) << f.name << " " << i;
    }
    // Closes the chunked body so that a route which reads no body can answer it.
    if (f.chunked) {
      ASSERT_TRUE(conn.send("0\r\n\r\n")) << f.name;
    }
    // The route that reads no body still answers 200. The routes that read one refuse with 400.
    EXPECT_EQ(rawStatus(conn.readAnswer(15s)), f.status) << f.name;
    EXPECT_LT(app.peakResidentKiB() - peakBefore, kMostGrowthKiB) << f.name;
    ASSERT_TRUE(app.running()) << f.name;
    auto about = app.get("/api/about");
    ASSERT_TRUE(about) << f.name;
    EXPECT_EQ(about->status, 200) << f.name;
  }
}

}  // namespace
}  // namespace talverine::testing
