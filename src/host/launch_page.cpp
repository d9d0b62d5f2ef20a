#include "host/launch_page.h"

#include "host/token.h"
#include "platform/files.h"

namespace talverine {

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
  page.path = platform::joinPath(folder, "talverine-" + randomToken(16) + ".html");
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

}  // namespace talverine
