/*
 * Tests the history list of a profile: loadHistory and saveHistory read and write history.json in
 * the profile folder, addHistory appends an entry and saves it, and handleHistory answers a GET
 * with the list. The in-memory history starts absent and is set either by loading or by the first
 * addition. Adding caps the list at 50 entries, and reading answers only the newest 30, cutting
 * the list in memory too. A file with any bad entry loads as nullopt as a whole.
 */
#include "profile/history.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/json_body.h"
#include "core/json_out.h"
#include "profile/history_api.h"
#include "profile/profile_store.h"
#include "temp_dir.h"

namespace talverine {
namespace {

using testing::TempDir;

// Builds a TimePoint from nanoseconds since the epoch, so tests can pin exact instants including
// their sub-second part.
TimePoint at(int64_t nanosSinceEpoch) {
  return TimePoint(std::chrono::nanoseconds(nanosSinceEpoch));
}

// Entry i lies i times 1'000'000'123 ns after entry 0, e.g. entry 2 is 2'000'000'246 ns later, so
// every timestamp after the first carries a nonzero nanosecond part; keys and titles follow the
// index (k0, titre 0).
std::vector<HistoryEntry> numberedEntries(int count) {
  std::vector<HistoryEntry> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(
        {at(1'800'000'000'000'000'000 + i * 1'000'000'123LL), "k" + std::to_string(i), "titre " + std::to_string(i)});
  }
  return out;
}

// Collects the key member of each element in order, for comparison against numberedKeys.
std::vector<std::string> keysOf(const JsonValue& list) {
  std::vector<std::string> keys;
  for (const auto& e : list) keys.push_back(e["key"].get<std::string>());
  return keys;
}

// Half-open range: numberedKeys(21, 51) gives k21 through k50, thirty keys.
std::vector<std::string> numberedKeys(int from, int to) {
  std::vector<std::string> keys;
  for (int i = from; i < to; ++i) keys.push_back("k" + std::to_string(i));
  return keys;
}

// A store rooted at a fresh temporary folder; read() sends a GET through handleHistory, fileList
// parses history.json from disk and answerList parses the reply body, so a test can compare
// memory, answer and file.
class HistoryApi : public ::testing::Test {
 protected:
  Reply read() {
    Request req;
    req.method = "GET";
    return handleHistory(store, req);
  }
  JsonValue fileList() { return *parseFirstJsonValue(dir.read("history.json")); }
  JsonValue answerList() { return *parseFirstJsonValue(read().body); }

  TempDir dir;
  ProfileStore store{dir.path()};
};

// With no load and no addition the history is absent: the answer is JSON null rather than an empty
// array, and the read creates no file.
TEST_F(HistoryApi, NothingEverLoadedOrAddedAnswersNull) {
  const Reply r = read();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
  EXPECT_EQ(r.body, "null\n");
  EXPECT_FALSE(dir.exists("history.json"));
}

TEST_F(HistoryApi, AnEmptyLoadedListAnswersAnEmptyArray) {
  dir.write("history.json", "[]");
  store.history = loadHistory(dir.path());
  EXPECT_EQ(read().body, "[]\n");
}

// The timestamp must fall between the clock taken before the addition and the one after the read,
// and "at" must be the first member.
TEST_F(HistoryApi, AnAdditionIsAnsweredAndWrittenWithTheSameEntry) {
  const auto before = std::chrono::system_clock::now();
  addHistory(store, "slow", "Votre ordinateur <b>ralentit</b>");
  const JsonValue answer = answerList();
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer, fileList());
  EXPECT_EQ(answer[0].size(), 3u);
  EXPECT_EQ(answer[0].begin().key(), "at");
  EXPECT_EQ(answer[0]["key"], "slow");
  EXPECT_EQ(answer[0]["result"], "Votre ordinateur <b>ralentit</b>");
  const auto when = parseRfc3339(answer[0]["at"].get<std::string>());
  ASSERT_TRUE(when);
  EXPECT_GE(*when, before);
  EXPECT_LE(*when, std::chrono::system_clock::now());
}

// k0 through k50 are 51 additions against a cap of 50.
TEST_F(HistoryApi, KeepsFiftyAfterEachAdditionAndCutsToThirtyOnRead) {
  for (int i = 0; i <= 50; ++i) addHistory(store, "k" + std::to_string(i), "t");
  // The 51st addition dropped the first entry, in memory and on disk.
  EXPECT_EQ(keysOf(fileList()), numberedKeys(1, 51));

  // A read answers only the newest 30: k21 through k50.
  EXPECT_EQ(keysOf(answerList()), numberedKeys(21, 51));
  // A read does not rewrite the file...
  EXPECT_EQ(fileList().size(), 50u);
  // ...but the list itself was cut, so the next addition writes 31 entries.
  addHistory(store, "k51", "t");
  EXPECT_EQ(keysOf(fileList()), numberedKeys(21, 52));
}

// The cap of 50 applies only when adding, so 80 loaded entries stay in memory; the read answers
// k50 through k79 and leaves the file at 80.
TEST_F(HistoryApi, ALongLoadedFileIsKeptWholeUntilTheFirstRead) {
  ASSERT_TRUE(saveHistory(dir.path(), numberedEntries(80)));
  store.history = loadHistory(dir.path());
  ASSERT_TRUE(store.history);
  EXPECT_EQ(store.history->size(), 80u);
  EXPECT_EQ(keysOf(answerList()), numberedKeys(50, 80));
  EXPECT_EQ(fileList().size(), 80u);
}

// The raw byte 0xff is written as the replacement character U+FFFD (bytes EF BF BD), so the saved
// file loads back and reads still answer 200.
TEST_F(HistoryApi, InvalidUtf8InAKeyStillLeavesALoadableFile) {
  addHistory(store, "slow\xff", "titre \xc3");
  const History loaded = loadHistory(dir.path());
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 1u);
  EXPECT_EQ((*loaded)[0].key, "slow\xef\xbf\xbd");
  EXPECT_EQ(read().status, 200);
}

// A plain file stands where a folder of the store's path should be, so writing history.json fails;
// the addition must still be kept in memory.
TEST_F(HistoryApi, AFailedWriteKeepsTheEntryInMemory) {
  dir.write("not-a-folder", "x");
  ProfileStore cut{dir / "not-a-folder/data"};
  addHistory(cut, "usb", "On vérifie l’appareil branché");
  ASSERT_TRUE(cut.history);
  ASSERT_EQ(cut.history->size(), 1u);
  EXPECT_EQ((*cut.history)[0].key, "usb");
}

// 1'800'000'000'123'400'000 ns is 1'800'000'000 s, a whole number of minutes, plus 0.1234 s; so
// with a whole-minute offset the seconds read ":00.1234", with the trailing zeros of the
// nanoseconds dropped.
TEST(HistoryJson, AtIsLocalTimeToTheNanosecondWithoutTrailingZeros) {
  const HistoryEntry e{at(1'800'000'000'123'400'000), "analyse", "Message suspect"};
  const std::string text = jsonText(toJson(e));
  EXPECT_EQ(text.rfind("{\"at\":\"", 0), 0u) << text;
  EXPECT_NE(text.find(":00.1234"), std::string::npos) << text;
  EXPECT_EQ(text.find(":00.12340"), std::string::npos) << text;
  EXPECT_NE(text.find("\",\"key\":\"analyse\",\"result\":\"Message suspect\"}"), std::string::npos) << text;
  EXPECT_EQ(parseRfc3339(toJson(e)["at"].get<std::string>()), e.at);

  // With no fractional part, no dot is written at all.
  const HistoryEntry whole{at(1'800'000'000'000'000'000), "slow", "t"};
  EXPECT_EQ(toJson(whole)["at"].get<std::string>().find('.'), std::string::npos);
}

// Two spaces of indent per level, members in the order at, key, result, and the text ends on "]"
// with no line feed; reloading gives equal entries, nanoseconds included.
TEST(HistoryFile, IsAnIndentedArrayWithoutFinalLineFeedThatLoadsBackTheSame) {
  TempDir dir;
  const auto entries = numberedEntries(2);
  ASSERT_TRUE(saveHistory(dir.path(), entries));
  const std::string text = dir.read("history.json");
  EXPECT_EQ(text.rfind("[\n  {\n    \"at\": \"", 0), 0u) << text;
  EXPECT_NE(text.find("\",\n    \"key\": \"k0\",\n    \"result\": \"titre 0\"\n  },\n  {\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.substr(text.size() - 7), "\"\n  }\n]");
  EXPECT_EQ(loadHistory(dir.path()), History(entries));
}

// Each case pairs one valid entry with one bad part; loading must give nullopt for the whole file,
// not the good entry alone, and a missing file gives nullopt too.
TEST(HistoryFile, OneBadEntryOrTypeMakesTheWholeFileUnusable) {
  const std::string good = R"({"at":"2026-12-16T10:49:33.5+01:00","key":"slow","result":"Lent"})";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"at is not a date", "[" + good + R"(,{"at":"hier","key":"usb","result":"t"}])"},
      {"impossible date", "[" + good + R"(,{"at":"2026-02-30T10:00:00Z","key":"usb","result":"t"}])"},
      {"date without offset", "[" + good + R"(,{"at":"2026-12-16T10:49:33","key":"usb","result":"t"}])"},
      {"at is a number", "[" + good + R"(,{"at":1,"key":"usb","result":"t"}])"},
      {"key is a number", "[" + good + R"(,{"at":"2026-12-16T10:49:33Z","key":2,"result":"t"}])"},
      {"result is a list", "[" + good + R"(,{"at":"2026-12-16T10:49:33Z","key":"usb","result":[]}])"},
      {"no date at all", "[" + good + R"(,{"key":"usb","result":"t"}])"},
      {"entry is not an object", "[" + good + ",\"usb\"]"},
      {"not a list", good},
      {"not JSON", "[" + good},
      {"empty file", ""},
      {"null", "null"},
  };
  for (const auto& [name, content] : cases) {
    TempDir dir;
    dir.write("history.json", content);
    EXPECT_EQ(loadHistory(dir.path()), std::nullopt) << name;
  }
  TempDir none;
  EXPECT_EQ(loadHistory(none.path()), std::nullopt) << "no file";
}

// Unknown members are ignored, member names match regardless of case ("AT", "Key"), empty strings
// are accepted, and the offset is applied: 10:49:33.5+01:00 equals 09:49:33.5Z.
TEST(HistoryFile, AUsableFileIsLoadedAsItIs) {
  TempDir dir;
  dir.write("history.json", R"([
  {"at": "2026-12-16T10:49:33.5+01:00", "key": "slow", "result": "Lent", "extra": true},
  {"AT": "2026-12-16T09:50:00Z", "Key": "", "result": ""}
])");
  const History loaded = loadHistory(dir.path());
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 2u);
  EXPECT_EQ((*loaded)[0], (HistoryEntry{*parseRfc3339("2026-12-16T09:49:33.5Z"), "slow", "Lent"}));
  EXPECT_EQ((*loaded)[1], (HistoryEntry{*parseRfc3339("2026-12-16T09:50:00Z"), "", ""}));
}

}  // namespace
}  // namespace talverine
