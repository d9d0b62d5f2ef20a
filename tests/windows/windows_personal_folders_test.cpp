// The user's files on Windows: a home under USERPROFILE with accented and
// differently-cased names, its personal folders found and compared the way
// NTFS compares names, and the search through them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "core/file_paths.h"
#include "core/personal_folders.h"
#include "desk/file_search.h"
#include "platform/files.h"
#include "platform/personal_folders_location.h"
#include "temp_dir.h"

namespace talverine {
namespace {

class WindowsHome : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = cleanPath(dir_.path() + "\\Hélène");
    for (const char* folder : {"Documents\\Factures été", "Downloads", "Desktop", "Pictures\\Vacances", "Documents2"}) {
      ASSERT_TRUE(platform::makeDirs(platform::joinPath(home_, folder)).ok());
    }
    write("Documents\\Factures été\\FACTURE Électricité 2023.pdf");
    write("Documents\\Factures été\\facture eau 2022.pdf");
    write("Pictures\\Vacances\\Été à Nîmes.JPG");
    write("Documents2\\facture cachée 2023.pdf");
    SetEnvironmentVariableW(L"USERPROFILE", wide(home_).c_str());
    SetEnvironmentVariableW(L"OneDrive", nullptr);
  }

  void write(const std::string& relative) {
    ASSERT_TRUE(platform::writeFileWhole(platform::joinPath(home_, relative), "x").ok());
  }

  static std::wstring wide(const std::string& s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
  }

  testing::TempDir dir_;
  std::string home_;
};

TEST_F(WindowsHome, PersonalFoldersIgnoreLetterCaseAndWholeNamesOnly) {
  const auto roots = knownSearchRoots();
  // The Known Folders of the account running the tests (not under this
  // USERPROFILE) may add their own places after each of the four.
  const auto inHome =
      std::count_if(roots.begin(), roots.end(), [&](const std::string& r) { return pathWithin(r, home_); });
  ASSERT_EQ(inHome, 4);
  EXPECT_EQ(roots[0], home_ + "\\Documents");
  std::string upper = home_;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
  EXPECT_TRUE(pathInKnownRoots(home_ + "\\documents\\x.txt"));
  EXPECT_TRUE(pathInKnownRoots(upper + "\\DOCUMENTS\\x.txt"));
  EXPECT_FALSE(pathInKnownRoots(home_ + "\\Documents2\\x.txt"));
  EXPECT_FALSE(pathInKnownRoots(home_ + "\\Documents\\..\\Documents2\\x.txt"));
  EXPECT_EQ(friendlyFolder(home_ + "\\pictures\\Vacances"), "Images");
  EXPECT_EQ(friendlyFolder(home_), "Votre dossier personnel");
}

TEST_F(WindowsHome, SearchFindsAccentedNamesInAnyLetterCase) {
  const auto hits = searchUserFiles("ÉLECTRICITÉ facture");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].name, "FACTURE Électricité 2023.pdf");
  EXPECT_EQ(hits[0].folder, "Documents");
  EXPECT_EQ(hits[0].path, home_ + "\\Documents\\Factures été\\FACTURE Électricité 2023.pdf");
  EXPECT_FALSE(hits[0].modified.empty());
  const auto summer = searchUserFiles("été à");
  ASSERT_EQ(summer.size(), 1u);
  EXPECT_EQ(summer[0].folder, "Images");
  // Accents are not folded: the plain word does not find the accented name.
  EXPECT_TRUE(searchUserFiles("electricite").empty());
  // Documents2 is no personal folder.
  EXPECT_EQ(searchUserFiles("cachée").size(), 0u);
}

// Where Windows puts the four folders for this account, as UTF-8 absolute paths.
TEST(WindowsKnownFolders, TheFourPersonalFoldersAreNamed) {
  using platform::PersonalFolderKind;
  const auto found = platform::personalFolderLocations({});
  ASSERT_EQ(found.size(), 4u);
  const PersonalFolderKind kinds[] = {PersonalFolderKind::documents, PersonalFolderKind::downloads,
                                      PersonalFolderKind::desktop, PersonalFolderKind::pictures};
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].kind, kinds[i]) << i;
    ASSERT_GE(found[i].path.size(), 3u) << i;
    EXPECT_EQ(found[i].path.substr(1, 2), ":\\") << found[i].path;
  }
}

}  // namespace
}  // namespace talverine
