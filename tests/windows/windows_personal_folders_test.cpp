// The user's files on Windows: a home under USERPROFILE with accented and
// differently-cased names, its personal folders found and compared the way
// NTFS compares names, and the search through them.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/file_paths.h"
#include "core/personal_folders.h"
#include "desk/file_search.h"
#include "platform/dir_walk.h"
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

  // Makes `link` a junction (a mount point) that leads to the folder
  // `target`, as mklink /J does; false when this system cannot make one.
  static bool makeJunction(const std::string& link, const std::string& target) {
    const std::wstring substitute = L"\\??\\" + wide(target);
    const std::wstring print = wide(target);
    const size_t substituteBytes = substitute.size() * sizeof(wchar_t);
    const size_t printBytes = print.size() * sizeof(wchar_t);
    // The mount-point form of a reparse buffer: tag, data length, reserved
    // word, then offset and length of the two names, then the names, each
    // ended by a NUL.
    const size_t names = substituteBytes + sizeof(wchar_t) + printBytes + sizeof(wchar_t);
    std::vector<unsigned char> buffer(8 + 8 + names, 0);
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD fields[] = {static_cast<WORD>(8 + names),
                           0,
                           0,
                           static_cast<WORD>(substituteBytes),
                           static_cast<WORD>(substituteBytes + sizeof(wchar_t)),
                           static_cast<WORD>(printBytes)};
    std::memcpy(buffer.data(), &tag, sizeof tag);
    std::memcpy(buffer.data() + 4, fields, sizeof fields);
    std::memcpy(buffer.data() + 16, substitute.data(), substituteBytes);
    std::memcpy(buffer.data() + 16 + substituteBytes + sizeof(wchar_t), print.data(), printBytes);

    const std::wstring linkPath = wide(link);
    if (!CreateDirectoryW(linkPath.c_str(), nullptr)) return false;
    const HANDLE h = CreateFileW(linkPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD returned = 0;
    const BOOL set = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                                     nullptr, 0, &returned, nullptr);
    CloseHandle(h);
    const DWORD attributes = GetFileAttributesW(linkPath.c_str());
    return set && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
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

// A junction in Documents to a folder outside the personal folders, as one
// to C:\Windows would be: it is listed as a link, the search does not go
// through it, and nothing behind it opens, while a file of Documents opens by
// the path it really has.
TEST_F(WindowsHome, AJunctionOutOfThePersonalFoldersIsNeitherSearchedNorOpened) {
  const std::string outside = platform::joinPath(home_, "Secret");
  ASSERT_TRUE(platform::makeDirs(outside).ok());
  write("Secret\\facture secrète 2023.pdf");
  const std::string junction = platform::joinPath(home_, "Documents\\lien");
  if (!makeJunction(junction, outside)) GTEST_SKIP() << "this system makes no junction";

  const auto entries = platform::listFolder(platform::joinPath(home_, "Documents"));
  ASSERT_TRUE(entries.has_value());
  const auto link = std::find_if(entries->begin(), entries->end(), [](const auto& e) { return e.name == "lien"; });
  ASSERT_NE(link, entries->end());
  EXPECT_TRUE(link->link);
  EXPECT_FALSE(link->folder);

  EXPECT_TRUE(searchUserFiles("secrète").empty());
  const std::string behind = platform::joinPath(junction, "facture secrète 2023.pdf");
  EXPECT_TRUE(platform::fileDetails(behind).has_value());  // the junction does lead there
  EXPECT_FALSE(pathInKnownRoots(behind));
  EXPECT_FALSE(openTarget(behind).inside);

  const OpenTarget letter = openTarget(home_ + "\\Documents\\Factures été\\FACTURE Électricité 2023.pdf");
  EXPECT_TRUE(letter.inside);
  EXPECT_TRUE(letter.real.ends_with("\\Documents\\Factures été\\FACTURE Électricité 2023.pdf")) << letter.real;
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
