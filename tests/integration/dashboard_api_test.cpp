// The dashboard through the real program.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "running_app.h"

namespace talverine::testing {
namespace {

using namespace std::chrono_literals;

TEST(DashboardThroughProgram, AlwaysFourCardsAndOnlyGet) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  // Two rounds show that a second call keeps the same four keys, in the same order.
  for (int round = 0; round < 2; ++round) {
    const auto res = app.get("/api/dashboard");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const auto j = nlohmann::json::parse(res->body);
    ASSERT_EQ(j["items"].size(), 4u);
    // The order is fixed. Each card's status is one of three words, and each card has a summary.
    const char* keys[] = {"slow", "storage", "internet", "virus"};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(j["items"][i]["key"], keys[i]);
      const std::string status = j["items"][i]["status"];
      EXPECT_TRUE(status == "good" || status == "check" || status == "bad") << status;
      EXPECT_FALSE(j["items"][i]["summary"].get<std::string>().empty());
    }
    EXPECT_FALSE(j["headline"].get<std::string>().empty());
  }
  // A POST to this read-only route gets 405 and the plain-text refusal.
  const auto post = app.post("/api/dashboard", "{}");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(post->body, "Méthode non autorisée\n");
}

}  // namespace
}  // namespace talverine::testing
