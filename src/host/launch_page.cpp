#include "host/launch_page.h"

#include "host/token.h"
#include "platform/dir_walk.h"
#include "platform/files.h"

namespace talverine {
namespace {

// A page is called "talverine-", 32 lower-case hexadecimal digits, ".html".
constexpr std::string_view kPagePrefix = "talverine-";
constexpr std::string_view kPageSuffix = ".html";
constexpr int kPageNameRandomBytes = 16;

bool isLaunchPageName(std::string_view name) {
  if (!name.starts_with(kPagePrefix) || !name.ends_with(kPageSuffix)) return false;
  name.remove_prefix(kPagePrefix.size());
  name.remove_suffix(kPageSuffix.size());
  return name.size() == 2 * kPageNameRandomBytes &&
         name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

std::string fileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The launch address holds only digits, letters and URL punctuation of our
// own making, so it goes into the page as it is.
Expected<LaunchPage> writeLaunchPage(const std::string& folder, const std::string& launchUrl) {
  LaunchPage page;
  page.path = platform::joinPath(
      folder, std::string(kPagePrefix) + randomToken(kPageNameRandomBytes) + std::string(kPageSuffix));
  const std::string html =
      "<!doctype html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
      "<meta name=\"referrer\" content=\"no-referrer\">"
      "<meta http-equiv=\"refresh\" content=\"0; url=" +
      launchUrl +
      "\">"
      "<title>Morvelan Talverine</title></head><body></body></html>\n";
  if (const Status written = platform::writeFileWhole(page.path, html); !written) return Error{written.error()};
  page.url = fileUrl(page.path);
  return page;
}

void removeLeftoverLaunchPages(const std::string& folder) {
  const auto entries = platform::listFolder(folder);
  if (!entries) return;
  for (const auto& e : *entries) {
    if (e.folder || e.link || !isLaunchPageName(e.name)) continue;
    // One that cannot go now is tried again at the next start.
    (void)platform::removeFile(platform::joinPath(folder, e.name));
  }
}

}  // namespace talverine
