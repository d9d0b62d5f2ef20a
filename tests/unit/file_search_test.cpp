/*
 * Tests searchUserFiles and the personal-folder helpers against a real temporary home. The
 * TempHome fixture points HOME at a fresh folder and clears USERPROFILE, OneDrive and
 * XDG_CONFIG_HOME, since these variables change which roots are searched. Its file helper can also
 * set a file's local modification time. The tests cover word matching, the fields and order of
 * hits, the hit and visit limits, skipped folders, links, names that are not UTF-8, and files
 * reached twice. They also cover how knownSearchRoots, friendlyFolder, pathInKnownRoots and
 * openTarget find and judge places.
 */
#include "desk/file_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/file_paths.h"
#include "core/personal_folders.h"
#include "temp_dir.h"

namespace talverine {
namespace {
namespace fs = std::filesystem;

// A temporary home folder with the environment pointing at it.
class TempHome : public ::testing::Test {
 protected:
  // setenv changes the whole process, so every test starts from these values rather than from the
  // previous test's.
  void SetUp() override {
    home_ = root_ / "home";
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    for (const char* name : {"USERPROFILE", "OneDrive", "XDG_CONFIG_HOME"}) ::unsetenv(name);
  }

  // A file under the home folder, its folders created, modified at the given
  // local time when one is given.
  std::string file(const std::string& rel, int year = 0, int month = 1, int day = 1, int hour = 12, int minute = 0) {
    const std::string path = home_ + "/" + rel;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
    // A year of 0 leaves the file with the time it was written.
    if (year != 0) {
      std::tm tm{};
      tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day, tm.tm_hour = hour, tm.tm_min = minute;
      // A tm_isdst of -1 lets mktime choose whether daylight saving applies, so 09:07 given here
      // reads back as 09:07.
      tm.tm_isdst = -1;
      // The same time is set for both access and modification.
      const timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
      ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    return path;
  }
  std::string folder(const std::string& rel) {
    fs::create_directories(home_ + "/" + rel);
    return home_ + "/" + rel;
  }

  // Hits are reduced to their names so expectations can compare order directly.
  static std::vector<std::string> names(const std::vector<FileHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.name);
    return out;
  }

  testing::TempDir root_;
  std::string home_;
};

using FileSearch = TempHome;
using PersonalFolders = TempHome;

// Every query word must appear somewhere in the name, in any order and case, with spaces and tabs
// trimmed. facture-2022 lacks 2023, and 2023.txt lacks facture. The March file comes before the
// February one because newer files come first.
TEST_F(FileSearch, EveryWordMustOccurInTheNameInAnyOrderAndCase) {
  file("Documents/Facture_2023_EDF.pdf", 2024, 3, 1);
  file("Documents/impôts/2023 FACTURE gaz.PDF", 2024, 2, 1);
  file("Downloads/facture-2022.pdf", 2024, 4, 1);
  file("Desktop/2023.txt", 2024, 4, 1);
  for (const char* query : {"facture 2023", "2023 FACTURE", "  fActUrE\t2023  "}) {
    EXPECT_EQ(names(searchUserFiles(query)), (std::vector<std::string>{"Facture_2023_EDF.pdf", "2023 FACTURE gaz.PDF"}))
        << query;
  }
}

// Letter case is folded for É and é, but accents are not removed, so "ete" finds nothing.
TEST_F(FileSearch, AccentedWordsMatchInEitherCaseButAreNotFolded) {
  file("Pictures/Photos Été.jpg", 2024, 1, 1);
  EXPECT_EQ(names(searchUserFiles("été")).size(), 1u);
  EXPECT_EQ(names(searchUserFiles("ÉTÉ")).size(), 1u);
  EXPECT_TRUE(searchUserFiles("ete").empty());
}

// The folder field holds the friendly name of the root (Documents), not the subfolder. The minute
// is printed as day/month/year hour:minute in local time.
TEST_F(FileSearch, HitCarriesItsFriendlyFolderCleanPathAndMinute) {
  const std::string path = file("Documents/Factures/2024/facture_mars.pdf", 2024, 3, 5, 9, 7);
  const auto hits = searchUserFiles("mars");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].name, "facture_mars.pdf");
  EXPECT_EQ(hits[0].folder, "Documents");
  EXPECT_EQ(hits[0].path, path);
  EXPECT_EQ(hits[0].modified, "05/03/2024 09:07");
  // The JSON keeps the keys in the order name, folder, path, modified.
  EXPECT_EQ(toJson(hits[0]).dump(), R"({"name":"facture_mars.pdf","folder":"Documents","path":")" + path +
                                        R"(","modified":"05/03/2024 09:07"})");
}

// .git, node_modules and AppData are skipped in any letter case and at any depth. Only whole names
// are skipped, so appdata2 and .github are still searched.
TEST_F(FileSearch, SkippedFoldersAreNeverEnteredAtAnyDepth) {
  file("Documents/.git/rapport_a.txt");
  file("Documents/projet/.GIT/rapport_b.txt");
  file("Documents/a/b/node_modules/pkg/rapport_c.txt");
  file("Downloads/AppData/rapport_d.txt");
  file("Desktop/x/y/APPDATA/rapport_e.txt");
  file("Documents/appdata2/rapport_f.txt");
  file("Documents/projet/.github/rapport_g.txt");
  EXPECT_EQ(names(searchUserFiles("rapport")), (std::vector<std::string>{"rapport_f.txt", "rapport_g.txt"}));
}

// 31 matches exist but only 30 are returned. All share one minute, so they stay in walk order:
// photo_100 through photo_129.
TEST_F(FileSearch, StopsAtThirtyHits) {
  for (int i = 0; i < 31; ++i) file("Documents/photo_" + std::to_string(100 + i) + ".jpg", 2024, 1, 1);
  const auto hits = searchUserFiles("photo");
  ASSERT_EQ(hits.size(), 30u);
  EXPECT_EQ(hits.front().name, "photo_100.jpg");  // walked in byte order, same minute kept in that order
  EXPECT_EQ(hits.back().name, "photo_129.jpg");
}

// The visit count includes the root, and the entry reached when the count equals the limit is
// still examined. So c_note is found and d_note is not.
TEST_F(FileSearch, VisitsAtMostOneEntryBeyondTheLimitCountingTheRoot) {
  for (const char* name : {"a_note", "b_note", "c_note", "d_note"}) file(std::string("Documents/") + name);
  SearchLimits limits;
  limits.visits = 3;  // the root, a_note and b_note; c_note is visited at count 3
  EXPECT_EQ(names(searchUserFiles("note", limits)), (std::vector<std::string>{"a_note", "b_note", "c_note"}));
}

// 1 February 08:00 is newer than 31 January 23:59. The two same-minute files come out in name
// order, a before b, even though b was written first. The dangling link has no date, so it comes
// last with an empty minute.
TEST_F(FileSearch, NewestFirstToTheMinuteAndUndatedLast) {
  file("Documents/releve_janvier.pdf", 2024, 1, 31, 23, 59);
  file("Documents/releve_fevrier.pdf", 2024, 2, 1, 8, 0);
  file("Documents/releve_meme_minute_b.pdf", 2023, 6, 1, 10, 30);
  fs::create_symlink(home_ + "/nulle-part", home_ + "/Documents/releve_lien_perdu.pdf");
  file("Documents/releve_meme_minute_a.pdf", 2023, 6, 1, 10, 30);
  const auto hits = searchUserFiles("releve");
  EXPECT_EQ(names(hits),
            (std::vector<std::string>{"releve_fevrier.pdf", "releve_janvier.pdf", "releve_meme_minute_a.pdf",
                                      "releve_meme_minute_b.pdf", "releve_lien_perdu.pdf"}));
  EXPECT_EQ(hits[0].modified, "01/02/2024 08:00");
  EXPECT_EQ(hits[1].modified, "31/01/2024 23:59");
  EXPECT_EQ(hits.back().modified, "");
}

// The folder link into Secret is not entered. The link to a file outside the personal folders is
// dropped. The relative link to a file in Pictures is kept, alongside that file itself.
TEST_F(FileSearch, OnlyLinksToFilesInThePersonalFoldersAreOffered) {
  file("Secret/budget_prive.xlsx");
  file("Pictures/budget_photo.jpg", 2024, 1, 1);
  fs::create_directories(home_ + "/Documents");
  fs::create_directory_symlink(home_ + "/Secret", home_ + "/Documents/budget_raccourci");
  fs::create_symlink(home_ + "/Secret/budget_prive.xlsx", home_ + "/Documents/budget_dehors.xlsx");
  fs::create_symlink("../Pictures/budget_photo.jpg", home_ + "/Documents/budget_lien.jpg");
  EXPECT_EQ(names(searchUserFiles("budget")), (std::vector<std::string>{"budget_lien.jpg", "budget_photo.jpg"}));
}

// The names containing the byte 0xff or the 0xe9 bytes are not valid UTF-8, so they are left out.
// a_note still uses a visit, and with a limit of 2 only b_note is found.
TEST_F(FileSearch, NamesThatAreNotUtf8AreLeftOutButCountAsVisited) {
  file("Documents/a_note\xff.txt");
  file("Documents/b_note.txt");
  file("Documents/c_note.txt");
  file("Documents/d\xe9\xe9/e_note.txt");  // inside a folder whose name is Latin-1
  EXPECT_EQ(names(searchUserFiles("note")), (std::vector<std::string>{"b_note.txt", "c_note.txt"}));
  SearchLimits limits;
  limits.visits = 2;  // the root and a_note; b_note is visited at count 2
  EXPECT_EQ(names(searchUserFiles("note", limits)), (std::vector<std::string>{"b_note.txt"}));
}

// Once OneDrive names the home, the home becomes a root too. contrat_bail is then reachable twice
// but listed once, and notes is reached only through that root.
TEST_F(FileSearch, AFileReachableFromTwoRootsIsListedOnce) {
  file("Documents/contrat_bail.pdf", 2024, 1, 1);
  ::setenv("OneDrive", home_.c_str(), 1);  // OneDrive/Documents is the home's Documents
  file("notes/contrat_assurance.pdf", 2023, 1, 1);
  EXPECT_EQ(names(searchUserFiles("contrat")), (std::vector<std::string>{"contrat_bail.pdf", "contrat_assurance.pdf"}));
}

// Length counts characters, so "é" (two bytes, one character) is too short. No-break, ideographic
// and em spaces are trimmed like ordinary spaces.
TEST(SearchQuery, NeedsTwoCharactersNotTwoBytes) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},
      {" a ", false},
      {"é", false},
      {"ab", true},
      {"éa", true},
      {" 2 3 ", true},
      {"\u00a0a\u00a0", false},  // no-break spaces around one letter
      {"\u3000a\u2003", false},
  };
  for (const auto& [query, enough] : cases) EXPECT_EQ(searchQueryLongEnough(query), enough) << query;
  // A query that is too short returns no hits.
  EXPECT_TRUE(searchUserFiles(" a ").empty());
}

// Only existing folders count, so the file named Downloads is ignored. The trailing slash on
// OneDrive is dropped, and its Documents is listed before it. When OneDrive cleans to the home,
// the home's Documents is not repeated, and the home itself is added last.
TEST_F(PersonalFolders, RootsExistInOrderAndCountOnce) {
  folder("Pictures");
  folder("Documents");
  file("Downloads");  // a file, not a folder
  folder("OneDrive/Documents");
  ::setenv("OneDrive", (home_ + "/OneDrive/").c_str(), 1);
  EXPECT_EQ(knownSearchRoots(), (std::vector<std::string>{home_ + "/Documents", home_ + "/Pictures",
                                                          home_ + "/OneDrive/Documents", home_ + "/OneDrive"}));
  ::setenv("OneDrive", (home_ + "/./Documents/..").c_str(), 1);
  EXPECT_EQ(knownSearchRoots(), (std::vector<std::string>{home_ + "/Documents", home_ + "/Pictures", home_}));
}

// When USERPROFILE is set it replaces HOME, so the home's Documents is no longer a root. A layout
// with no home yields no roots, even if OneDrive is set.
TEST_F(PersonalFolders, UserProfileWinsOverHomeAndNoHomeMeansNoRoots) {
  const std::string other = root_ / "profil";
  fs::create_directories(other + "/Desktop");
  folder("Documents");
  ::setenv("USERPROFILE", other.c_str(), 1);
  EXPECT_EQ(knownSearchRoots(), (std::vector<std::string>{other + "/Desktop"}));
  HomeLayout noHome;  // what currentHomeLayout gives when no home is known
  noHome.oneDrive = home_;
  EXPECT_TRUE(knownSearchRoots(noHome).empty());
}

// user-dirs.dirs moves the roots to the named folders in the order Documents, Downloads, Desktop,
// Pictures. Music is never a root. A hit's folder is the friendly name of its kind.
TEST_F(PersonalFolders, DesktopUserDirsAddTheFoldersWhereTheyAre) {
  folder(".config");
  std::ofstream(home_ + "/.config/user-dirs.dirs") << "# écrit par le bureau\n"
                                                      "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                                      "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                                                      "XDG_PICTURES_DIR=\"$HOME/Images\"\n"
                                                      "XDG_MUSIC_DIR=\"$HOME/Musique\"\n";
  for (const char* f : {"Bureau", "Téléchargements", "Documents", "Images", "Musique"}) folder(f);
  EXPECT_EQ(knownSearchRoots(), (std::vector<std::string>{home_ + "/Documents", home_ + "/Téléchargements",
                                                          home_ + "/Bureau", home_ + "/Images"}));
  file("Téléchargements/billet_train.pdf", 2024, 1, 1);
  file("Images/vacances/billet_musee.jpg", 2023, 1, 1);
  const auto hits = searchUserFiles("billet");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].folder, "Téléchargements");
  EXPECT_EQ(hits[1].folder, "Images");

  // XDG_CONFIG_HOME replaces ~/.config. This file places only the desktop, in Musique. The default
  // Downloads, Desktop and Pictures folders do not exist, so only Documents and Musique remain.
  const std::string config = root_ / "config";
  fs::create_directories(config);
  std::ofstream(config + "/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Musique\"\n";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(knownSearchRoots(), (std::vector<std::string>{home_ + "/Documents", home_ + "/Musique"}));
}

// The home itself, a folder above it such as "/", and an empty path are rejected. Kept paths are
// cleaned. The friendly name comes from the kind, not from the folder's own name.
TEST(PlacedPersonalFolders, CleanedNamedAndNeverTheHomeOrAround) {
  using platform::PersonalFolderKind;
  const std::vector<platform::PersonalFolderLocation> locations = {
      {PersonalFolderKind::desktop, "/home/marie/Bureau"},
      {PersonalFolderKind::downloads, "/home/marie/T\"l\\charg"},
      {PersonalFolderKind::documents, "/home/marie/"},  // the home itself: the desktop's "none"
      {PersonalFolderKind::pictures, "/data/photos//famille/"},
      {PersonalFolderKind::pictures, "/"},  // around the home
      {PersonalFolderKind::documents, ""},
  };
  const auto found = placedPersonalFolders(locations, "/home/marie");
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].path, "/home/marie/Bureau");
  EXPECT_EQ(found[0].friendlyName, "Bureau");
  EXPECT_EQ(found[1].path, "/home/marie/T\"l\\charg");
  EXPECT_EQ(found[1].friendlyName, "Téléchargements");
  EXPECT_EQ(found[2].path, "/data/photos/famille");
  EXPECT_EQ(found[2].friendlyName, "Images");
}

// The home gets its own phrase. A path under a known root takes that root's name. Any other path
// inside the home is shown relative to it, with case counting. A path outside the home shows its
// last element.
TEST_F(PersonalFolders, FriendlyFolderNames) {
  const std::pair<std::string, std::string> cases[] = {
      {home_, "Votre dossier personnel"},
      {home_ + "/", "Votre dossier personnel"},
      {home_ + "/Pictures/Vacances", "Images"},
      {home_ + "/Documents/Factures/2024", "Documents"},
      {home_ + "/Downloads", "Téléchargements"},
      {home_ + "/Desktop/x/../y", "Bureau"},
      {home_ + "/documents/x", "documents/x"},  // letter case counts on this system
      {home_ + "/Documents2", "Documents2"},
      {home_ + "/OneDrive/Documents/Factures", "OneDrive/Documents/Factures"},
      {"/media/cle/Photos", "Photos"},
      {home_ + "/../voisin/Documents", "Documents"},
  };
  for (const auto& [folder, friendly] : cases) EXPECT_EQ(friendlyFolder(folder), friendly) << folder;
}

// The judgment is made on the cleaned path. Climbing out of Documents into Downloads stays inside,
// but into the home or above does not. The home itself, relative paths and the empty path are
// outside, and case must match.
TEST_F(PersonalFolders, PathInKnownRootsIsLexicalAndExact) {
  folder("Documents");
  folder("Downloads");
  folder("Documents2");
  folder("documents");
  const std::pair<std::string, bool> cases[] = {
      {home_ + "/Documents/lettre.odt", true},
      {home_ + "/Documents", true},
      {home_ + "//Documents/./a/../lettre.odt", true},
      {home_ + "/Documents/../Downloads/x.pdf", true},
      {home_ + "/Documents/../../../etc/passwd", false},
      {home_ + "/Documents/../.bashrc", false},
      {home_ + "/Documents2/lettre.odt", false},
      {home_ + "/documents/lettre.odt", false},
      {home_ + "/DOCUMENTS/lettre.odt", false},
      {"Documents/lettre.odt", false},
      {"", false},
      {home_, false},
  };
  for (const auto& [path, inside] : cases) EXPECT_EQ(pathInKnownRoots(path), inside) << path;
}

// Links are followed. A folder link or file link leading into Secret is outside. A link within
// Documents, and the Pictures root itself being a link to a folder outside the home, stay inside.
// A path with nothing behind it is judged lexically.
TEST_F(PersonalFolders, PathInKnownRootsHoldsWhereLinksLead) {
  file("Secret/passwd");
  file("Documents/lettre.odt");
  // Pictures itself is a link to a folder outside the home: its files are the user's.
  fs::create_directories(root_ / "Photos");
  std::ofstream(root_ / "Photos/vacances.jpg") << "x";
  fs::create_directory_symlink(root_ / "Photos", home_ + "/Pictures");
  fs::create_directory_symlink(home_ + "/Secret", home_ + "/Documents/lien");
  fs::create_directory_symlink("../Pictures", home_ + "/Documents/mes_images");
  fs::create_symlink(home_ + "/Secret/passwd", home_ + "/Documents/passwd.txt");
  fs::create_symlink("lettre.odt", home_ + "/Documents/raccourci.odt");
  const std::pair<std::string, bool> cases[] = {
      {home_ + "/Documents/lien/passwd", false}, {home_ + "/Documents/lien", false},
      {home_ + "/Documents/passwd.txt", false},  {home_ + "/Documents/raccourci.odt", true},
      {home_ + "/Pictures/vacances.jpg", true},  {home_ + "/Documents/mes_images/vacances.jpg", true},
      {home_ + "/Documents/absent.odt", true},  // nothing there: nothing to open, see openTarget
  };
  for (const auto& [path, inside] : cases) EXPECT_EQ(pathInKnownRoots(path), inside) << path;

  // openTarget gives the canonical real path behind the link. It gives an empty path when nothing
  // is there or when the target is outside the personal folders.
  EXPECT_EQ(openTarget(home_ + "/Documents/raccourci.odt").real,
            fs::canonical(home_ + "/Documents/lettre.odt").string());
  EXPECT_EQ(openTarget(home_ + "/Documents/absent.odt").real, "");
  EXPECT_EQ(openTarget(home_ + "/Documents/lien/passwd").real, "");
}

// These calls omit the style. The expected outputs use forward slashes and "/" roots. An empty
// path cleans to ".". From /home/m the root is "../..", and a relative target against an absolute
// base has no answer.
TEST(FilePaths, CleanAndRelative) {
  const std::pair<const char*, const char*> clean[] = {
      {"/a//b/./c/../d/", "/a/b/d"}, {"/../x", "/x"}, {"a/../../b", "../b"}, {"", "."}, {"/", "/"}, {"./", "."},
  };
  for (const auto& [in, out] : clean) EXPECT_EQ(cleanPath(in), out) << in;

  const std::tuple<const char*, const char*, const char*> rel[] = {
      {"/home/m", "/home/m", "."},        {"/home/m", "/home/m/Documents/a", "Documents/a"},
      {"/home/m", "/home/x/y", "../x/y"}, {"/home/m", "/", "../.."},
      {"/home/m", "relatif", nullptr},
  };
  for (const auto& [base, target, out] : rel) {
    const auto got = relativePath(base, target);
    // A null expected string stands for the nullopt result.
    if (out)
      EXPECT_EQ(got, std::optional<std::string>(out)) << target;
    else
      EXPECT_FALSE(got) << target;
  }
}

}  // namespace
}  // namespace talverine
