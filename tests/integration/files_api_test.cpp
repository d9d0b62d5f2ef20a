// Finding and opening the user's files through the real program, with the
// stand-in opener recording what it was asked to open.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "running_app.h"

namespace talverine::testing {
namespace {

// The four messages are matched whole, typographic apostrophes included, because the tests compare
// complete JSON answers against them; a change of wording in the program must be made here too.
constexpr const char* kTooShort = "Écrivez au moins deux lettres ou un mot dont vous vous souvenez.";
constexpr const char* kOutside =
    "Je n’ouvre que les fichiers que vous avez vous-même retrouvés dans vos dossiers personnels.";
constexpr const char* kGone = "Ce fichier n’est plus disponible à cet endroit.";
constexpr const char* kOpenFailed = "Je n’ai pas réussi à ouvrir ce fichier.";

// Each failed expectation is recorded but the body is still parsed. Parsing with exceptions off
// turns a malformed body into a discarded value, so the test fails at its next comparison rather
// than aborting here. A missing response gives a null value.
nlohmann::json answer(const httplib::Result& res) {
  EXPECT_TRUE(res);
  if (!res) return {};
  EXPECT_EQ(res->status, 200) << res->body;
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
  return nlohmann::json::parse(res->body, nullptr, false);
}

// Builds a one-member JSON object with the value escaped by the library, e.g. body("path", "/h/a
// b") gives {"path":"/h/a b"}.
std::string body(const char* member, const std::string& value) {
  return nlohmann::json{{member, value}}.dump();
}

// Each test gets a freshly started program. An ASSERT in SetUp ends the test before its body runs
// when the start fails.
class FilesApi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.start()); }
  // The personal folders the program searches and opens are expected under the "home" subfolder of
  // the program's home.
  std::string home() const { return app_.home() / "home"; }
  // Each path is answered ok false with its message.
  void expectRefusals(const std::vector<std::pair<std::string, const char*>>& refused) {
    // The path is streamed into the failure message so a failing case can be told apart from the
    // others.
    for (const auto& [path, message] : refused) {
      EXPECT_EQ(answer(app_.post("/api/files/open", body("path", path))),
                (nlohmann::json{{"ok", false}, {"message", message}}))
          << path;
    }
  }

  RunningApp app_;
};

// Four files hold both words, but only the first should be found: the second sits under the
// dot-folder .git, the third says 2022, and Autre is not a personal folder.
TEST_F(FilesApi, SearchFindsTheUsersFilesNewestFirst) {
  writeFile(home() + "/Documents/Factures/Facture 2023 EDF.pdf", "x");
  writeFile(home() + "/Documents/.git/facture 2023.txt", "x");
  writeFile(home() + "/Pictures/facture_2022.jpg", "x");
  writeFile(home() + "/Autre/facture 2023.pdf", "x");  // not a personal folder

  // Extra spaces, reversed word order and upper case still match, so the query is trimmed and its
  // words are matched in any order, ignoring case.
  const auto found = answer(app_.post("/api/files/search", body("query", "  2023 FACTURE ")));
  EXPECT_EQ(found["ok"], true);
  EXPECT_EQ(found["count"], 1);
  ASSERT_EQ(found["hits"].size(), 1u);
  const auto& hit = found["hits"][0];
  EXPECT_EQ(hit["name"], "Facture 2023 EDF.pdf");
  EXPECT_EQ(hit["folder"], "Documents");
  EXPECT_EQ(hit["path"], home() + "/Documents/Factures/Facture 2023 EDF.pdf");
  // Only the length of the date is checked: 16 characters, enough for a form such as YYYY-MM-DD
  // HH:MM.
  EXPECT_EQ(hit["modified"].get<std::string>().size(), 16u);
  // The answer is free-form (sorted keys), each hit a record (field order).
  const std::string text = app_.post("/api/files/search", body("query", "facture 2023"))->body;
  // The raw text is searched because the parsed JSON loses order. "count" before "hits" is
  // alphabetical order. "name" before "folder" is declaration order, which alphabetical sorting
  // would reverse.
  EXPECT_LT(text.find("\"count\""), text.find("\"hits\""));
  EXPECT_LT(text.find("\"name\""), text.find("\"folder\""));

  const auto none = answer(app_.post("/api/files/search", body("query", "introuvable")));
  // A search with no match is still ok true, with count 0 and an empty array rather than a missing
  // one.
  EXPECT_EQ(none, (nlohmann::json{{"ok", true}, {"count", 0}, {"hits", nlohmann::json::array()}}));
}

TEST_F(FilesApi, SearchAnswersAndRefusals) {
  // " a " trims to one letter and "é" is one letter in two UTF-8 bytes. Both are refused like the
  // empty query, so the length is counted in letters after trimming, not in bytes.
  for (const char* query : {" a ", "", "é"}) {
    EXPECT_EQ(answer(app_.post("/api/files/search", body("query", query))),
              (nlohmann::json{{"ok", false}, {"message", kTooShort}}))
        << query;
  }
  // A body without a query member gets the short-query answer, not a 400.
  EXPECT_EQ(answer(app_.post("/api/files/search", "{}"))["message"], kTooShort);

  // These refusals happen before any JSON answer: the reply is a plain-text body with its own
  // status.
  struct Refusal {
    const char* method;
    std::string body;
    int status;
    const char* text;
  };
  const Refusal refusals[] = {
      {"GET", "", 405, "Méthode non autorisée\n"},
      {"POST", "{\"query\": 12}", 400, "Données invalides\n"},
      {"POST", "pas du json", 400, "Données invalides\n"},
      {"POST", body("query", std::string(9000, 'a')), 400, "Données invalides\n"},  // over 8192 bytes
  };
  for (const auto& r : refusals) {
    // Only the GET case goes without a body; every other case is a POST of its body.
    const auto res =
        std::string(r.method) == "GET" ? app_.get("/api/files/search") : app_.post("/api/files/search", r.body);
    ASSERT_TRUE(res);
    // substr(0, 40) keeps the failure message short for the 9000-byte body.
    EXPECT_EQ(res->status, r.status) << r.body.substr(0, 40);
    EXPECT_EQ(res->body, r.text);
  }
}

// Documents2 starts with the name of a personal folder, so a plain string-prefix check would
// wrongly accept files in it. secret.txt lies at the root of home, outside every personal folder.
TEST_F(FilesApi, OpenHandsOnlyFilesOfThePersonalFoldersToTheOpener) {
  const std::string letter = home() + "/Documents/lettre.odt";
  writeFile(letter, "x");
  writeFile(home() + "/Documents2/lettre.odt", "x");
  writeFile(home() + "/secret.txt", "x");

  EXPECT_EQ(answer(app_.post("/api/files/open", body("path", letter))), (nlohmann::json{{"ok", true}}));
  EXPECT_EQ(readFile(app_.openerLogPath()), letter + "\n");

  // "..", the Documents2 prefix, the wrong letter case and a relative path are all outside. The
  // folder itself and a missing file are reported as gone.
  expectRefusals({
      {home() + "/Documents/../secret.txt", kOutside},
      {home() + "/Documents2/lettre.odt", kOutside},
      {home() + "/DOCUMENTS/lettre.odt", kOutside},  // letter case counts on this system
      {"Documents/lettre.odt", kOutside},
      {home() + "/Documents", kGone},
      {home() + "/Documents/disparu.odt", kGone},
  });
  // The cleaned path, the one that was checked, is the one opened.
  EXPECT_EQ(answer(app_.post("/api/files/open", body("path", home() + "//Documents/./x/../lettre.odt")))["ok"], true);
  // The second line is the cleaned path, not the raw input with "//", "." and "..".
  EXPECT_EQ(readFile(app_.openerLogPath()), letter + "\n" + letter + "\n");

  const auto wrongMethod = app_.get("/api/files/open");
  ASSERT_TRUE(wrongMethod);
  EXPECT_EQ(wrongMethod->status, 405);
  // An array instead of an object, a non-string path, and a path over 17000 bytes each get a 400
  // plain-text refusal.
  for (const std::string& bad :
       {std::string("[1]"), std::string("{\"path\": true}"), body("path", letter + std::string(17000, 'a'))}) {
    const auto res = app_.post("/api/files/open", bad);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(res->body, "Données invalides\n");
  }
}

// A link in Documents to a folder outside the personal folders, as one to /etc
// would be, a link to a file out there and a link to a file in Pictures.
TEST_F(FilesApi, LinksAreFollowedBeforeTheyAreOfferedOrOpened) {
  const std::string outside = home() + "/Secret";
  writeFile(outside + "/passwd", "x");
  writeFile(outside + "/mot_de_passe.txt", "x");
  const std::string photo = home() + "/Pictures/mot_de_passe_wifi.jpg";
  writeFile(photo, "x");
  // mkdir must return 0, so Documents must not exist yet; writing the photo created only Pictures.
  ASSERT_EQ(::mkdir((home() + "/Documents").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(outside.c_str(), (home() + "/Documents/lien").c_str()), 0);
  ASSERT_EQ(::symlink((outside + "/mot_de_passe.txt").c_str(), (home() + "/Documents/mot_de_passe.txt").c_str()), 0);
  ASSERT_EQ(::symlink(photo.c_str(), (home() + "/Documents/mot_de_passe_photo.jpg").c_str()), 0);

  const auto found = answer(app_.post("/api/files/search", body("query", "mot_de_passe")));
  std::vector<std::string> paths;
  for (const auto& hit : found["hits"]) paths.push_back(hit["path"]);
  // The link to the outside file and the files behind the folder link are missing from the hits.
  // The link to the photo is offered beside the photo itself.
  EXPECT_EQ(paths, (std::vector<std::string>{home() + "/Documents/mot_de_passe_photo.jpg", photo}));

  // The missing file behind the outside link is reported as gone rather than outside.
  expectRefusals({
      {home() + "/Documents/lien/passwd", kOutside},
      {home() + "/Documents/mot_de_passe.txt", kOutside},
      {home() + "/Documents/lien/absent.txt", kGone},
  });
  // No refusal reached the opener, so its log file was never created.
  EXPECT_FALSE(fileExists(app_.openerLogPath()));

  // A link that stays inside opens the file it leads to.
  EXPECT_EQ(answer(app_.post("/api/files/open", body("path", home() + "/Documents/mot_de_passe_photo.jpg")))["ok"],
            true);
  // realpath is needed because the opener is expected to receive the fully resolved target, which
  // may differ from photo if any folder above home is itself a link.
  char real[PATH_MAX];
  ASSERT_NE(::realpath(photo.c_str(), real), nullptr);
  EXPECT_EQ(readFile(app_.openerLogPath()), std::string(real) + "\n");
}

// Such a name would be shown with "�" and could then not be opened.
TEST_F(FilesApi, NamesThatAreNotUtf8AreNotOffered) {
  // The lone \xe9 bytes make this name invalid UTF-8. The second file shares the word searched
  // for, so a count of 1 shows only the first was dropped.
  writeFile(home() + "/Documents/lettre\xe9t\xe9.odt", "x");
  writeFile(home() + "/Documents/lettre ete.odt", "x");
  const auto found = answer(app_.post("/api/files/search", body("query", "lettre")));
  EXPECT_EQ(found["count"], 1);
  EXPECT_EQ(found["hits"][0]["name"], "lettre ete.odt");
}

TEST(FilesApiOpener, AFailingOpenerIsReported) {
  // With this variable set, the opener is still asked, and the answer is expected to report its
  // failure.
  RunningApp app({.env = {{"TALVERINE_TEST_OPENER_FAIL", "1"}}});
  ASSERT_TRUE(app.start());
  const std::string photo = app.home() / "home/Pictures/photo.jpg";
  writeFile(photo, "x");
  EXPECT_EQ(answer(app.post("/api/files/open", body("path", photo))),
            (nlohmann::json{{"ok", false}, {"message", kOpenFailed}}));
  // The path is logged, so the opener was asked to open it before it failed.
  EXPECT_EQ(readFile(app.openerLogPath()), photo + "\n");
}

}  // namespace
}  // namespace talverine::testing
