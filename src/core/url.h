#pragma once
// Web addresses, taken apart and resolved by the same parser the HTTPS client
// uses, so a check on an address judges what will really be dialled.

#include <optional>
#include <string>

namespace talverine {

struct Url {
  std::string scheme;     // lower case
  std::string host;       // as written
  std::string port;       // empty when the address names none
  std::string path;       // still escaped
  bool userInfo = false;  // a user name or password before the host
  std::string text;       // the whole address, written back in normalised form
};

/// The parts of an absolute http or https address, or nothing.
std::optional<Url> parseUrl(const std::string& text);
/// `reference` (absolute or relative, as in a Location header) resolved
/// against `base`; nothing when it cannot be.
std::optional<std::string> resolveUrl(const std::string& base, const std::string& reference);

}  // namespace talverine
