#pragma once
// Web addresses taken apart by the system's own parser, the one its HTTPS
// client dials with, so that a check on an address judges what is reached.

#include <optional>
#include <string>

namespace talverine::platform {

struct WebAddress {
  std::string scheme;     // lower case
  std::string host;       // as written
  std::string port;       // empty when the address names none
  std::string path;       // still escaped; "/" at least
  bool userInfo = false;  // a user name or password before the host
  std::string text;       // the whole address, written back out normalised
};

/// The parts of an absolute address, or nothing when it does not parse.
std::optional<WebAddress> parseWebAddress(const std::string& text);
/// `reference` (absolute or relative, as in a Location header) resolved
/// against `base`; nothing when it cannot be.
std::optional<WebAddress> resolveWebAddress(const std::string& base, const std::string& reference);

}  // namespace talverine::platform
