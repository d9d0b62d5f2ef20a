/*
 * Checks that localLogLine stamps a message with an ISO 8601 time to the second, ending in Z or an
 * offset, then one space, the message and a line feed. It also checks that writeLocalLog appends
 * lines to talverine.log with mode 0600 and returns quietly when the folder is missing.
 */
#include "core/local_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "temp_dir.h"

namespace talverine {
namespace {

TEST(LocalLog, LineIsTimeToTheSecondSpaceMessageLineFeed) {
  const std::string line = localLogLine("démarrage version 0.6.0");
  const std::regex form(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d) démarrage version 0\.6\.0\n)");
  EXPECT_TRUE(std::regex_match(line, form)) << line;
}

TEST(LocalLog, AppendsOwnerOnlyAndDropsSilentlyWhenUnwritable) {
  const testing::TempDir dir;
  writeLocalLog(dir.path(), "un");
  writeLocalLog(dir.path(), "deux");
  const std::string text = dir.read("talverine.log");
  EXPECT_NE(text.find(" un\n"), std::string::npos);
  EXPECT_NE(text.find(" deux\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "talverine.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  writeLocalLog(dir / "missing/folder", "perdu");  // no throw, no crash
}

}  // namespace
}  // namespace talverine
