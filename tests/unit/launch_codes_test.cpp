#include "host/launch_codes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/launch_page.h"
#include "temp_dir.h"

namespace talverine {
namespace {

using testing::TempDir;

TEST(LaunchCodes, ACodeOpensOnceAndTakesItsPageWithIt) {
  TempDir dir;
  LaunchCodes codes;
  const std::string code = codes.issue();
  EXPECT_EQ(code.size(), 64u);
  // The page embeds the code as the token of a loopback launch address, so the code must exist
  // before its page, and attachPage ties the two afterwards.
  const Expected<LaunchPage> page = writeLaunchPage(dir.path(), "http://127.0.0.1:1/launch?token=" + code);
  ASSERT_TRUE(page) << page.error();
  codes.attachPage(code, page->path);

  // A wrong code of the right length and an empty code both fail, and the next check shows they
  // leave the real code's page in place.
  EXPECT_FALSE(codes.redeem(std::string(64, '0')));
  EXPECT_FALSE(codes.redeem(""));
  EXPECT_TRUE(std::filesystem::exists(page->path));
  // The first correct redemption succeeds and deletes the page; the repeat attempt fails, so a
  // code opens at most once.
  EXPECT_TRUE(codes.redeem(code));
  EXPECT_FALSE(std::filesystem::exists(page->path));
  EXPECT_FALSE(codes.redeem(code));
}

TEST(LaunchCodes, WithdrawnAndSupersededCodesOpenNothingAndLeaveNoPage) {
  TempDir dir;
  LaunchCodes codes;
  std::vector<std::string> issued;
  std::vector<std::string> pages;
  // Nine codes are issued in a row, each with its own page; the checks below show the first code
  // dropped, together with its page, once the ninth is issued.
  for (int i = 0; i < 9; ++i) {
    issued.push_back(codes.issue());
    const auto page = writeLaunchPage(dir.path(), "http://127.0.0.1:1/launch?token=" + issued.back());
    ASSERT_TRUE(page) << page.error();
    pages.push_back(page->path);
    codes.attachPage(issued.back(), pages.back());
  }
  // The oldest of nine went when the ninth came.
  EXPECT_FALSE(std::filesystem::exists(pages[0]));
  EXPECT_FALSE(codes.redeem(issued[0]));

  // Withdrawing deletes the code's page and makes the code unredeemable.
  codes.withdraw(issued[1]);
  EXPECT_FALSE(std::filesystem::exists(pages[1]));
  EXPECT_FALSE(codes.redeem(issued[1]));

  // Every page path must be gone afterwards, including those already deleted above, yet the newest
  // code still redeems.
  codes.removeAllPages();
  for (const auto& page : pages) EXPECT_FALSE(std::filesystem::exists(page)) << page;
  EXPECT_TRUE(codes.redeem(issued[8]));  // the codes themselves still wait
}

TEST(LaunchPage, ForwardsToTheLaunchAddressFromAnOwnerOnlyFile) {
  TempDir dir;
  const std::string url = "http://127.0.0.1:4321/launch?token=" + std::string(64, 'c');
  const Expected<LaunchPage> page = writeLaunchPage(dir.path(), url);
  ASSERT_TRUE(page) << page.error();
  // Masking with perms::all keeps only permission bits, which must be exactly owner read and
  // write.
  EXPECT_EQ(std::filesystem::status(page->path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The file must hold a zero-delay refresh to the exact launch address, token included.
  EXPECT_NE(dir.read(std::filesystem::path(page->path).filename()).find("content=\"0; url=" + url + "\""),
            std::string::npos);
  EXPECT_EQ(page->url, "file://" + page->path);
}

TEST(LaunchPage, FileAddressesEscapeWhatAPathMayHold) {
  // Spaces, '#', '?' and '%' must be percent-encoded, with the UTF-8 bytes of 'é' as %C3%A9 and
  // '%' as %25, while slashes stay as they are.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/run/user/1000/talverine-ab.html", "file:///run/user/1000/talverine-ab.html"},
      {"/home/Zoé Martin/a b#c?.html", "file:///home/Zo%C3%A9%20Martin/a%20b%23c%3F.html"},
      {"/tmp/100%/x", "file:///tmp/100%25/x"},
  };
  for (const auto& [path, url] : cases) EXPECT_EQ(fileUrl(path), url) << path;
}

}  // namespace
}  // namespace talverine
