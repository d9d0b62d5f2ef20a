#pragma once
// The page a browser is given on systems where other accounts can read
// command lines: a small owner-only file that forwards to the launch address,
// so that the address never appears on a command line.

#include <string>

#include "platform/expected.h"

namespace talverine {

struct LaunchPage {
  std::string path;  // the file, owner-only
  std::string url;   // its file:// address, for the browser
};

/// Writes the forwarding page for `launchUrl` in `folder`.
[[nodiscard]] Expected<LaunchPage> writeLaunchPage(const std::string& folder, const std::string& launchUrl);

/// Removes the forwarding pages left in `folder` by a program that ended
/// before a browser used them; nothing else is touched.
void removeLeftoverLaunchPages(const std::string& folder);

/// The file:// address of an absolute path, every byte but the unreserved
/// ones and '/' escaped.
std::string fileUrl(const std::string& path);

}  // namespace talverine
