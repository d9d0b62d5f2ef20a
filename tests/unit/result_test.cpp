/*
 * Tests how toJson writes a Result: keys follow field order, empty optional fields are left out,
 * and statusForLevel maps a result level to a check status.
 */
#include "core/result.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json_out.h"

namespace talverine {
namespace {

// Serialises through the same compact writer as the server, with its trailing line feed.
std::string out(const Result& r) {
  return jsonText(toJson(r));
}

TEST(ResultJson, OnlyRequiredFieldsGiveThreeKeysInOrder) {
  // With only level, title and summary set, no optional key appears.
  EXPECT_EQ(out({.level = "good", .title = "T", .summary = "S"}),
            "{\"level\":\"good\",\"title\":\"T\",\"summary\":\"S\"}\n");
}

TEST(ResultJson, EmptySummaryIsWrittenEmptyWhyIsLeftOut) {
  // summary is always written, even when empty, while an empty why is dropped.
  EXPECT_EQ(out({.level = "unknown", .title = "T"}), "{\"level\":\"unknown\",\"title\":\"T\",\"summary\":\"\"}\n");
}

TEST(ResultJson, EveryFieldInFieldOrder) {
  // The first step has only title and text, so its hint, button and waitSeconds keys must be
  // absent. The second step sets all of them.
  Result r{.level = "check",
           .title = "T",
           .summary = "S",
           .why = "W",
           .how = "H",
           .technical = "X",
           .actions = {{"Bouton", "file-search", ""}},
           .charts = {{"Processeur", "%", {42.5}}},
           .checks = {{"Disque", "good", "ok"}},
           .contextKey = "slow",
           .profileHint = "P",
           .steps = {{.title = "A", .text = "B"},
                     {.title = "C", .text = "D", .hint = "E", .button = "F", .waitSeconds = 5}}};
  // Nested lists keep their own key order; waitSeconds comes out as the integer 5 and the chart
  // value as 42.5.
  EXPECT_EQ(
      out(r),
      "{\"level\":\"check\",\"title\":\"T\",\"summary\":\"S\",\"why\":\"W\",\"how\":\"H\",\"technical\":\"X\","
      "\"actions\":[{\"label\":\"Bouton\",\"kind\":\"file-search\",\"value\":\"\"}],"
      "\"charts\":[{\"title\":\"Processeur\",\"unit\":\"%\",\"values\":[42.5]}],"
      "\"checks\":[{\"label\":\"Disque\",\"status\":\"good\",\"detail\":\"ok\"}],"
      "\"contextKey\":\"slow\",\"profileHint\":\"P\","
      "\"steps\":[{\"title\":\"A\",\"text\":\"B\"},{\"title\":\"C\",\"text\":\"D\",\"hint\":\"E\",\"button\":\"F\","
      "\"waitSeconds\":5}]}\n");
}

TEST(ResultJson, LevelsMapToCheckStatuses) {
  // "unknown" has no status of its own and maps to "check", as "danger" maps to "bad".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"good", "good"}, {"check", "check"}, {"unknown", "check"}, {"danger", "bad"}};
  for (const auto& [level, status] : cases) EXPECT_EQ(statusForLevel(level), status) << level;
}

}  // namespace
}  // namespace talverine
