#pragma once
// The installer of a newer version as this system knows it: where the
// support site publishes it, what the downloaded file is called, and the
// first bytes of every program the system can start.

#include <string>
#include <string_view>

namespace talverine::platform {

struct InstallerFacts {
  std::string_view sitePath;    // escaped path on the support site
  std::string_view namePrefix;  // final file name: prefix + safe version + suffix
  std::string_view nameSuffix;
  std::string_view header;  // what an executable file starts with
};

const InstallerFacts& installerFacts();

}  // namespace talverine::platform
