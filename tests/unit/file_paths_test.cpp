#include "core/file_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace talverine {
namespace {

constexpr PathStyle kWindows = PathStyle::windows;
constexpr PathStyle kPosix = PathStyle::posix;

struct Clean {
  PathStyle style;
  const char* in;
  const char* out;
};

// An absolute path stops at its root, so extra ".." elements vanish: C:\.. becomes C:\. Forward
// slashes become backslashes under Windows. A UNC root keeps both server and share, and a bare
// share gains a trailing separator.
TEST(PathStyles, CleaningKeepsTheRootAndNeverClimbsAboveIt) {
  const Clean cases[] = {
      {kWindows, R"(C:/Users/Marie/./Documents//x.txt)", R"(C:\Users\Marie\Documents\x.txt)"},
      {kWindows, R"(C:\Users\..\..\..\Windows)", R"(C:\Windows)"},
      {kWindows, R"(C:\..)", R"(C:\)"},
      {kWindows, R"(\\serveur\partage\dossier\..\..\x.txt)", R"(\\serveur\partage\x.txt)"},
      {kWindows, R"(//serveur/partage/a)", R"(\\serveur\partage\a)"},
      {kWindows, R"(\\serveur\partage)", R"(\\serveur\partage\)"},
      {kWindows, R"(\\?\C:\Users\Marie\..\..\..\x)", R"(\\?\C:\x)"},
      {kWindows, R"(\\?\UNC\serveur\partage\a\..\..)", R"(\\?\UNC\serveur\partage\)"},
      {kWindows, R"(\Windows\..\..\x)", R"(\x)"},
      // Relative to the current folder of drive C: it may climb.
      {kWindows, R"(C:docs\..\..\x)", R"(C:..\x)"},
      {kWindows, R"(docs\..\..\x)", R"(..\x)"},
      {kPosix, "/home/marie/../../..", "/"},
      {kPosix, "/a//b/./c/../d/", "/a/b/d"},
      // A backslash is an ordinary character of a POSIX name.
      {kPosix, R"(C:\Users\..)", R"(C:\Users\..)"},
  };
  // The input is streamed so a failing case shows which path it was.
  for (const auto& c : cases) EXPECT_EQ(cleanPath(c.in, c.style), c.out) << c.in;
}

struct Root {
  PathStyle style;
  const char* path;
  size_t length;
};

// Worked lengths: "\\serveur\partage\" is 2 + 7 + 1 + 7 + 1 = 18, "\\?\C:\" is 4 + 3 = 7, and
// "\\?\UNC\serveur\partage\" is 4 + 4 + 8 + 8 = 24. A drive letter without a separator is a root
// of length 2.
TEST(PathStyles, RootLengths) {
  const Root cases[] = {
      {kWindows, R"(C:\Users)", 3},
      {kWindows, R"(C:)", 2},
      {kWindows, R"(C:x.txt)", 2},
      {kWindows, R"(\Users)", 1},
      {kWindows, R"(\\serveur\partage\x)", 18},
      {kWindows, R"(\\serveur\partage)", 17},
      {kWindows, R"(\\?\C:\x)", 7},
      {kWindows, R"(\\?\UNC\serveur\partage\x)", 24},
      {kWindows, R"(Users\Marie)", 0},
      {kPosix, "/home", 1},
      {kPosix, R"(C:\Users)", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pathRootLength(c.path, c.style), c.length) << c.path;
}

struct Within {
  PathStyle style;
  const char* path;
  const char* folder;
  bool inside;
};

// As the file opening judges a path: both cleaned first.
TEST(PathStyles, WithinAFolderFollowsTheLetterCaseRuleAndWholeNames) {
  const Within cases[] = {
      {kWindows, R"(C:\Users\Marie\Documents\x.txt)", R"(C:\Users\Marie\documents)", true},
      {kWindows, R"(C:\Users\Marie\Documents2\x.txt)", R"(C:\Users\Marie\Documents)", false},
      {kWindows, R"(c:\users\marie)", R"(C:\Users\Marie)", true},
      {kWindows, R"(C:\Users\Marie\Documents\..\..\Admin\x.txt)", R"(C:\Users\Marie)", false},
      {kWindows, R"(C:\Users\Marie\..\..\..\Users\Marie\x.txt)", R"(C:\Users\Marie)", true},
      {kWindows, R"(D:\Users\Marie\x.txt)", R"(C:\Users\Marie)", false},
      {kWindows, R"(C:\x.txt)", R"(C:\)", true},
      {kWindows, R"(\\serveur\partage\Marie\x.txt)", R"(\\SERVEUR\partage)", true},
      {kWindows, R"(\\serveur\partage2\x.txt)", R"(\\serveur\partage)", false},
      {kWindows, R"(\\?\C:\Users\Marie\x.txt)", R"(C:\Users\Marie)", false},
      {kPosix, "/home/Marie/Documents/x.txt", "/home/Marie/documents", false},
      {kPosix, "/home/marie/Documents2/x.txt", "/home/marie/Documents", false},
      {kPosix, "/home/marie/Documents/x.txt", "/home/marie/Documents/", true},
  };
  for (const auto& c : cases) {
    // Both sides are cleaned before the test, so the ".." climbs in the paths are resolved first:
    // Documents\..\..\Admin ends outside Marie.
    EXPECT_EQ(pathWithin(cleanPath(c.path, c.style), cleanPath(c.folder, c.style), c.style), c.inside) << c.path;
  }
}

struct Relative {
  PathStyle style;
  const char* base;
  const char* target;
  std::optional<std::string> out;
};

// Under Windows the shared part is matched without regard to case, and the remainder keeps the
// target's spelling. Different drives give nullopt. Under POSIX, "marie" and "Marie" differ, so
// the result climbs one level.
TEST(PathStyles, RelativePathsShareTheirRootInTheStylesLetterCase) {
  const Relative cases[] = {
      {kWindows, R"(C:\Users\Marie)", R"(c:\users\marie\Documents\a.txt)", R"(Documents\a.txt)"},
      {kWindows, R"(C:\Users\Marie)", R"(C:\Users\Paul)", R"(..\Paul)"},
      {kWindows, R"(C:\Users\Marie)", R"(D:\Users\Marie)", std::nullopt},
      {kWindows, R"(\\serveur\partage\)", R"(\\serveur\partage\a)", "a"},
      {kPosix, "/home/marie", "/home/Marie/a", "../Marie/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(relativePath(c.base, c.target, c.style), c.out) << c.target;
}

// The root is its own last element and its own parent. The parent of a UNC file stops at the share
// with its separator.
TEST(PathStyles, LastElementAndParentStopAtTheRoot) {
  EXPECT_EQ(lastElement(R"(C:\)", kWindows), R"(C:\)");
  EXPECT_EQ(lastElement(R"(\\serveur\partage\a.txt)", kWindows), "a.txt");
  EXPECT_EQ(parentPath(R"(C:\Users)", kWindows), R"(C:\)");
  EXPECT_EQ(parentPath(R"(C:\)", kWindows), R"(C:\)");
  EXPECT_EQ(parentPath(R"(\\serveur\partage\a.txt)", kWindows), R"(\\serveur\partage\)");
  EXPECT_EQ(parentPath("/home", kPosix), "/");
}

}  // namespace
}  // namespace talverine
