#include "core/local_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace talverine {
namespace {

TEST(LocalLog, LineIsTimeToTheSecondSpaceMessageLineFeed) {
  const std::string line = localLogLine("démarrage version 0.6.0");
  const std::regex form(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d) démarrage version 0\.6\.0\n)");
  EXPECT_TRUE(std::regex_match(line, form)) << line;
}

TEST(LocalLog, AppendsOwnerOnlyAndDropsSilentlyWhenUnwritable) {
  const auto dir = std::filesystem::temp_directory_path() / ("talverine-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  writeLocalLog(dir.string(), "un");
  writeLocalLog(dir.string(), "deux");
  std::ifstream in(dir / "talverine.log");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(" un\n"), std::string::npos);
  EXPECT_NE(text.str().find(" deux\n"), std::string::npos);
  struct stat st{};
  ASSERT_EQ(::stat((dir / "talverine.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  writeLocalLog((dir / "missing" / "folder").string(), "perdu");  // no throw, no crash
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talverine
