#include <gtest/gtest.h>

#include "platform/linux/user_dirs.h"

namespace talverine::platform {
namespace {

TEST(UserDirs, ReadsTheFourPersonalFoldersOnly) {
  const std::string text =
      "# comment\n"
      "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
      "  XDG_DOWNLOAD_DIR=\"$HOME/T\\\"l\\\\charg\"  \n"
      "XDG_DOCUMENTS_DIR=\"$HOME/\"\n"
      "XDG_PICTURES_DIR=\"/data/photos//famille/\"\n"
      "XDG_MUSIC_DIR=\"$HOME/Musique\"\n"
      "XDG_PICTURES_DIR=\"/\"\n"
      "XDG_DESKTOP_DIR=sans-guillemets\n"
      "XDG_DESKTOP_DIR=\"relatif/Bureau\"\n";
  // As written: cleaning, and leaving out the home and what lies around it,
  // are the path rules' work (core/personal_folders).
  const std::vector<PersonalFolderLocation> found = parseUserDirs(text, "/home/marie");
  // Five entries, not four: the music line is skipped, a second pictures line is kept, and the
  // unquoted and relative desktop lines are dropped. The spaces around the downloads line do not
  // stop it being read.
  ASSERT_EQ(found.size(), 5u);
  const std::pair<PersonalFolderKind, std::string> expected[] = {
      {PersonalFolderKind::desktop, "/home/marie/Bureau"},
      {PersonalFolderKind::downloads, "/home/marie/T\"l\\charg"},
      {PersonalFolderKind::documents, "/home/marie/"},
      {PersonalFolderKind::pictures, "/data/photos//famille/"},
      {PersonalFolderKind::pictures, "/"},
  };
  // The entries come in the order their lines appear in the text.
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].kind, expected[i].first) << i;
    EXPECT_EQ(found[i].path, expected[i].second) << i;
  }
}

// Empty text, or text with only a commented-out line, names no folder.
TEST(UserDirs, NoFileOrAnEmptyOneNamesNothing) {
  EXPECT_TRUE(parseUserDirs("", "/home/marie").empty());
  EXPECT_TRUE(parseUserDirs("# XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "/home/marie").empty());
}

}  // namespace
}  // namespace talverine::platform
