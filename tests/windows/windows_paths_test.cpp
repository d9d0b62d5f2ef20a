// The path rules of Windows, as the Windows program applies them: roots of
// drive letters, shares and "\\?\" paths, letter case ignored in comparisons.
#include <gtest/gtest.h>

#include "core/file_paths.h"
#include "platform/dir_walk.h"

namespace talverine {
namespace {

// `rootLength` is the number of leading characters that make up the path's root.
struct RootCase {
  const char* path;
  size_t rootLength;
};

// Traced: "\\server\share\" is 2 + 6 + 1 + 5 + 1 = 15 characters. "\\?\UNC\server\share\" is 4 + 4
// + 7 + 6 = 21. "C:relative" has the two-character root "C:". A "\\.\" device path counts whole as
// its root, 4 + 14 = 18. A path with no drive or leading separator has no root.
TEST(WindowsPaths, RootLengthOfEveryKindOfPath) {
  const RootCase cases[] = {
      {"C:\\Users\\Marie", 3},
      {"c:\\", 3},
      {"C:relative", 2},
      {"\\\\server\\share\\dossier", 15},
      {"\\\\server\\share", 14},
      {"\\\\?\\C:\\Users", 7},
      {"\\\\?\\UNC\\server\\share\\x", 21},
      {"\\\\.\\PhysicalDrive0", 18},
      {"\\Windows", 1},
      {"Documents\\x.txt", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::pathRootLength(c.path), c.rootLength) << c.path;
}

struct CleanCase {
  const char* path;
  const char* cleaned;
};

// Forward slashes become backslashes, doubled separators and "." parts vanish, and ".." removes
// one name but never goes above the root. So "C:\..\Windows" gives "C:\Windows", and the share
// keeps "\\server\share". A trailing backslash is dropped, while the "\\?\" prefix stays.
TEST(WindowsPaths, CleaningKeepsTheRootAndUsesBackslashes) {
  const CleanCase cases[] = {
      {"C:/Users//Marie/./Documents/../Pictures", "C:\\Users\\Marie\\Pictures"},
      {"C:\\..\\Windows", "C:\\Windows"},
      {"\\\\server\\share\\a\\..\\..\\b", "\\\\server\\share\\b"},
      {"\\\\?\\C:\\Users\\Marie\\", "\\\\?\\C:\\Users\\Marie"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanPath(c.path), c.cleaned) << c.path;
}

struct WithinCase {
  const char* path;
  const char* folder;
  bool within;
};

// Containment ignores letter case, accented letters included, and compares whole names, so
// "Documents2" is not inside "Documents". ".." is resolved before comparing, so a path climbing
// out of the folder fails. A different drive always fails.
TEST(WindowsPaths, ContainmentIgnoresLetterCaseAsNtfsDoes) {
  const WithinCase cases[] = {
      {"C:\\Users\\Marie\\documents\\x.txt", "C:\\Users\\Marie\\Documents", true},
      {"c:\\USERS\\marie\\DOCUMENTS", "C:\\Users\\Marie\\Documents", true},
      {"C:\\Users\\Marie\\Documents2\\x.txt", "C:\\Users\\Marie\\Documents", false},
      {"C:\\Users\\Marie\\Documents\\..\\Secrets\\x.txt", "C:\\Users\\Marie\\Documents", false},
      {"D:\\Users\\Marie\\Documents\\x.txt", "C:\\Users\\Marie\\Documents", false},
      {"C:\\Users\\Marie\\Écrits\\été.txt", "c:\\users\\marie\\écrits", true},
  };
  for (const auto& c : cases) EXPECT_EQ(pathWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}

// The drive letter may differ in case, the same path gives ".", and a path on another drive gives
// no value.
TEST(WindowsPaths, RelativePathsNeedTheSameDrive) {
  EXPECT_EQ(relativePath("C:\\Users\\Marie", "c:\\users\\marie\\Pictures\\Vacances"), "Pictures\\Vacances");
  EXPECT_EQ(relativePath("C:\\Users\\Marie", "C:\\Users\\Marie"), ".");
  EXPECT_FALSE(relativePath("C:\\Users\\Marie", "D:\\Photos").has_value());
}

}  // namespace
}  // namespace talverine
