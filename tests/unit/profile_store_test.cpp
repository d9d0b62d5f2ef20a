/*
 * Tests the profile layer. normalizeProfile maps each text field to its allowed set or a fixed
 * fallback. toJson and saveProfile write the nine keys in field order. loadProfile reads
 * profile.json and falls back to the defaults for any unusable file. handleProfile serves GET and
 * POST on /api/profile through a ProfileStore, and both its in-memory profile and the file are
 * checked after each request. A POST replaces the whole profile, normalizes it, forces onboarded
 * on and saves it; an invalid body gets 400 and leaves both copies as they were.
 */
#include "profile/profile_store.h"

#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/json_out.h"
#include "profile/profile_api.h"
#include "temp_dir.h"

namespace talverine {
namespace {

using testing::TempDir;

// Builds a default Profile and applies one change, so each expected value states only how it
// differs from the defaults. A captureless lambda converts to the function pointer.
Profile profileWith(void (*change)(Profile&)) {
  Profile p;
  change(p);
  return p;
}

TEST(ProfileNormalize, KeepsEveryAllowedValueAndDefaultsAnythingElse) {
  struct Field {
    // Pointer to a string member, so one loop can read and write each of the five text fields in
    // turn.
    std::string Profile::*member;
    std::vector<std::string> allowed;
    std::string fallback;
  };
  const std::vector<Field> fields = {
      {&Profile::ageGroup, {"teen", "20-39", "40-49", "50-59", "60-69", "70+", "prefer-not"}, "prefer-not"},
      {&Profile::digitalEase, {"comfortable", "manage", "some-help", "accompanied"}, "some-help"},
      {&Profile::guidance, {"quick", "understand", "step-by-step", "reassure"}, "step-by-step"},
      {&Profile::analogy,
       {"none", "mechanic", "btp", "health", "office", "commerce", "teaching", "transport", "cooking", "garden",
        "sport"},
       "none"},
      {&Profile::detail, {"simple", "balanced", "technical"}, "simple"},
  };
  for (const auto& f : fields) {
    for (const auto& value : f.allowed) {
      Profile p;
      // Every allowed value must survive normalization unchanged.
      p.*f.member = value;
      EXPECT_EQ(normalizeProfile(p).*f.member, value);
      // Exact and case-sensitive: a near miss is not allowed.
      std::string capitalised = value;
      capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
      // Near misses are the empty string, the value with a leading or trailing space, and the
      // capitalised form; each one must fall back.
      for (const std::string& near : std::vector<std::string>{"", " " + value, value + " ", capitalised}) {
        if (near == value) continue;
        p.*f.member = near;
        EXPECT_EQ(normalizeProfile(p).*f.member, f.fallback) << "'" << near << "'";
      }
    }
  }
  // A well-formed range that is not in the list, such as "30-39", also falls back.
  EXPECT_EQ(normalizeProfile(profileWith([](Profile& p) { p.ageGroup = "30-39"; })).ageGroup, "prefer-not");
}

TEST(ProfileNormalize, LeavesTheSwitchesAndOtherFieldsAlone) {
  // Positional initialisation in field order. "bogus" and "" fall back to their defaults, while
  // the four switches set to true must pass through normalization untouched.
  Profile in{"70+", "bogus", "quick", "", "technical", true, true, true, true};
  Profile expected{"70+", "some-help", "quick", "none", "technical", true, true, true, true};
  EXPECT_EQ(normalizeProfile(in), expected);
}

TEST(ProfileJson, WritesEveryKeyInFieldOrder) {
  EXPECT_EQ(jsonText(toJson(Profile{})),
            "{\"ageGroup\":\"prefer-not\",\"digitalEase\":\"some-help\",\"guidance\":\"step-by-step\","
            "\"analogy\":\"none\",\"detail\":\"simple\",\"voice\":false,\"largeText\":false,"
            "\"highContrast\":false,\"onboarded\":false}\n");
}

TEST(ProfileFile, IsIndentedOneKeyPerLineWithoutFinalLineFeed) {
  TempDir dir;
  Profile p;
  p.analogy = "btp";
  p.onboarded = true;
  ASSERT_TRUE(saveProfile(dir.path(), p));
  EXPECT_EQ(dir.read("profile.json"),
            "{\n"
            "  \"ageGroup\": \"prefer-not\",\n"
            "  \"digitalEase\": \"some-help\",\n"
            "  \"guidance\": \"step-by-step\",\n"
            "  \"analogy\": \"btp\",\n"
            "  \"detail\": \"simple\",\n"
            "  \"voice\": false,\n"
            "  \"largeText\": false,\n"
            "  \"highContrast\": false,\n"
            "  \"onboarded\": true\n"
            "}");
  EXPECT_EQ(loadProfile(dir.path()), p);
}

// A field of the wrong type throws away the whole file, not just that field. Unknown keys and
// values outside their sets do not.
TEST(ProfileFile, LoadUsesAUsableFileAndIgnoresAnyOtherWhole) {
  const Profile defaults;
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nothing: no file at all
    Profile expected;
  };
  // The "outside their set" row expects ageGroup and detail back at their fallbacks while analogy
  // and the switches are kept. The last row shows that key names match regardless of case.
  const std::vector<Case> cases = {
      {"no file", std::nullopt, defaults},
      {"extra key ignored", R"({"guidance":"quick","extra":{"a":1}})",
       profileWith([](Profile& p) { p.guidance = "quick"; })},
      {"number for a switch", R"({"guidance":"quick","largeText":1})", defaults},
      {"number for a text", R"({"guidance":"quick","detail":2})", defaults},
      {"not JSON", "{\"guidance\":\"quick\",", defaults},
      {"a list", R"([{"guidance":"quick"}])", defaults},
      {"empty file", "", defaults},
      {"values outside their set, switches as read",
       R"({"ageGroup":"30-39","detail":"Technical","analogy":"garden","voice":true,"onboarded":true})",
       profileWith([](Profile& p) {
         p.analogy = "garden";
         p.voice = true;
         p.onboarded = true;
       })},
      {"names in any case", R"({"HighContrast":true,"DIGITALEASE":"manage"})", profileWith([](Profile& p) {
         p.highContrast = true;
         p.digitalEase = "manage";
       })},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // The first row writes no file at all, to cover the missing-file path.
    if (c.content) dir.write("profile.json", *c.content);
    EXPECT_EQ(loadProfile(dir.path()), c.expected) << c.name;
    // Loading never writes the file.
    if (c.content)
      EXPECT_EQ(dir.read("profile.json"), *c.content) << c.name;
    else
      EXPECT_FALSE(dir.exists("profile.json")) << c.name;
  }
}

// Each test gets a fresh temporary directory and a store rooted in it. dir is declared before
// store, so it is constructed first and its path is ready when store is built.
class ProfileApi : public ::testing::Test {
 protected:
  // Builds a request for /api/profile. truncated marks a body already cut to the size limit.
  Request request(const std::string& method, const std::string& body = "", bool truncated = false) {
    Request req;
    req.method = method;
    req.path = "/api/profile";
    req.body = body;
    req.bodyTruncated = truncated;
    return req;
  }
  TempDir dir;
  ProfileStore store{dir.path()};
};

TEST_F(ProfileApi, GetWithoutFileAnswersTheDefaults) {
  const Reply r = handleProfile(store, request("GET"));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
  // The defaults are answered without creating the file.
  EXPECT_EQ(r.body, jsonText(toJson(Profile{})));
  EXPECT_FALSE(dir.exists("profile.json"));
}

TEST_F(ProfileApi, PostReplacesTheWholeProfileNormalizedAndOnboarded) {
  struct Case {
    const char* name;
    std::string body;
    Profile expected;
  };
  // Every successful POST is expected to come back with onboarded set, whatever the body says.
  const auto onboarded = [](void (*change)(Profile&)) {
    Profile p = profileWith(change);
    p.onboarded = true;
    return p;
  };
  // A JSON null member counts as absent and takes the default. In a body with two objects only the
  // first one is applied.
  const std::vector<Case> cases = {
      {"empty object resets every field", "{}", onboarded([](Profile&) {})},
      {"JSON null is the empty profile", "null", onboarded([](Profile&) {})},
      {"values outside their sets", R"({"ageGroup":"30-39","analogy":"btp","detail":"Technical"})",
       onboarded([](Profile& p) { p.analogy = "btp"; })},
      {"onboarded false is ignored", R"({"onboarded":false,"voice":true})",
       onboarded([](Profile& p) { p.voice = true; })},
      {"names in any case, unknown members ignored", R"({"LARGETEXT":true,"Guidance":"reassure","x":[1]})",
       onboarded([](Profile& p) {
         p.largeText = true;
         p.guidance = "reassure";
       })},
      {"null member is left empty", R"({"detail":null,"highContrast":null,"ageGroup":"teen"})",
       onboarded([](Profile& p) { p.ageGroup = "teen"; })},
      {"only the first JSON value counts", R"({"analogy":"sport"} {"analogy":"garden"})",
       onboarded([](Profile& p) { p.analogy = "sport"; })},
      {"object ends within the limit, padding beyond it", R"({"voice":true})" + std::string(65536, ' '),
       onboarded([](Profile& p) { p.voice = true; })},
  };
  for (const auto& c : cases) {
    // The store starts from a non-default profile before each case, so a POST that merged fields
    // instead of replacing them would leave ageGroup, voice or highContrast showing.
    store.profile = profileWith([](Profile& p) {
      p.ageGroup = "70+";
      p.voice = true;
      p.highContrast = true;
    });
    // Mimics the server: the body is cut at 65536 bytes and flagged when anything was dropped.
    const bool truncated = c.body.size() > 65536;
    const Reply r = handleProfile(store, request("POST", c.body.substr(0, 65536), truncated));
    EXPECT_EQ(r.status, 200) << c.name;
    EXPECT_EQ(r.body, jsonText(toJson(c.expected))) << c.name;
    EXPECT_EQ(store.profile, c.expected) << c.name;
    EXPECT_EQ(dir.read("profile.json"), toJson(c.expected).dump(2)) << c.name;
  }
}

TEST_F(ProfileApi, InvalidPostChangesNothingInMemoryOrOnDisk) {
  Profile stored;
  stored.guidance = "quick";
  stored.onboarded = true;
  // A real file exists beforehand, so each refusal can be checked against both the memory copy and
  // the bytes on disk.
  ASSERT_TRUE(saveProfile(dir.path(), stored));
  const std::string fileBefore = dir.read("profile.json");
  struct Case {
    const char* name;
    std::string body;
    bool truncated;
  };
  const std::vector<Case> cases = {
      {"text for a switch", R"({"voice":"yes"})", false},
      {"number for a text", R"({"detail":3})", false},
      {"not JSON", "voice=true", false},
      {"empty body", "", false},
      {"unfinished object", R"({"voice":true,)", false},
      {"a list", "[]", false},
      {"a string", R"("quick")", false},
      {"object not ended within the limit", R"({"voice":true,"detail":")" + std::string(70000, 'a'), true},
  };
  for (const auto& c : cases) {
    store.profile = stored;
    const Reply r = handleProfile(store, request("POST", c.body.substr(0, 65536), c.truncated));
    EXPECT_EQ(r.status, 400) << c.name;
    EXPECT_EQ(r.contentType, "text/plain; charset=utf-8") << c.name;
    EXPECT_EQ(r.body, "Données invalides\n") << c.name;
    EXPECT_EQ(store.profile, stored) << c.name;
    EXPECT_EQ(dir.read("profile.json"), fileBefore) << c.name;
  }
}

TEST_F(ProfileApi, OtherMethodsAreRefused) {
  // HEAD is refused along with the methods that write, and a refused method neither changes the
  // store nor creates the file.
  for (const char* method : {"PUT", "DELETE", "PATCH", "HEAD"}) {
    const Reply r = handleProfile(store, request(method, "{}"));
    EXPECT_EQ(r.status, 405) << method;
    EXPECT_EQ(r.body, "Méthode non autorisée\n") << method;
  }
  EXPECT_EQ(store.profile, Profile{});
  EXPECT_FALSE(dir.exists("profile.json"));
}

TEST(ProfileApiSave, AFailedSaveStillAnswersAndKeepsTheNewProfile) {
  TempDir dir;
  // A regular file takes the name the store's folder path needs, so the save cannot succeed.
  dir.write("not-a-folder", "x");
  ProfileStore store{dir / "not-a-folder/data"};
  Request req;
  req.method = "POST";
  req.body = R"({"analogy":"cooking"})";
  // Without setting a path, this request reaches the POST handling.
  const Reply r = handleProfile(store, req);
  Profile expected;
  expected.analogy = "cooking";
  expected.onboarded = true;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, jsonText(toJson(expected)));
  // The reply and the memory copy still carry the new profile, even though it could not be
  // written.
  EXPECT_EQ(store.profile, expected);
}

}  // namespace
}  // namespace talverine
