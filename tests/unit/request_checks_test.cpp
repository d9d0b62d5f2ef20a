/*
 * Checks malformedRefusal, which returns a 400 refusal for requests whose body framing is
 * ambiguous, whose header count is over kMaxHeaderCount, or whose path or query holds a NUL byte,
 * and nothing for well-formed requests.
 */
#include "host/request_checks.h"

#include <gtest/gtest.h>

namespace talverine {
namespace {

struct MalformedCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string path;
  std::string query;
  bool refused;
};

TEST(MalformedRequests, AmbiguousFramingAndNulBytesAreRefused) {
  std::vector<std::pair<std::string, std::string>> many;
  // i runs from 0 to kMaxHeaderCount inclusive, giving one header more than the limit.
  for (size_t i = 0; i <= kMaxHeaderCount; ++i) many.emplace_back("X-H" + std::to_string(i), "v");
  // Header names match regardless of case. Content-Length must be plain digits that fit, and must
  // appear only once even when both values agree. A NUL is refused raw in the path or as %00 in
  // the query, while other escapes such as %20 pass.
  const std::vector<MalformedCase> cases{
      {"plain request", {{"Host", "x"}}, "/api/about", "", false},
      {"length", {{"Content-Length", "12"}}, "/api/profile", "", false},
      {"chunked", {{"Transfer-Encoding", "chunked"}}, "/api/profile", "", false},
      {"length and chunked", {{"Content-Length", "5"}, {"transfer-encoding", "chunked"}}, "/", "", true},
      {"negative length", {{"Content-Length", "-5"}}, "/", "", true},
      {"huge length", {{"Content-Length", "99999999999999999999999"}}, "/", "", true},
      {"two lengths", {{"Content-Length", "1"}, {"Content-Length", "1"}}, "/", "", true},
      {"length with sign", {{"Content-Length", "+1"}}, "/", "", true},
      {"too many headers", many, "/", "", true},
      {"nul in path", {}, std::string("/a\0b", 4), "", true},
      {"encoded nul in query", {}, "/api/diagnose", "key=%00", true},
      {"encoded nul any case", {}, "/api/diagnose", "key=x%00", true},
      {"percent but not nul", {}, "/api/diagnose", "key=%20slow", false},
  };
  for (const auto& c : cases) {
    Request req;
    req.headers = c.headers;
    req.path = c.path;
    req.query = c.query;
    const auto refusal = malformedRefusal(req);
    EXPECT_EQ(refusal.has_value(), c.refused) << c.name;
    if (refusal) {
      EXPECT_EQ(refusal->status, 400) << c.name;
    }
  }
}

}  // namespace
}  // namespace talverine
