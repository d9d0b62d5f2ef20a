#pragma once
// Web addresses of the web (http and https), taken apart and resolved by the
// parser the HTTPS client uses.

#include <optional>
#include <string>

#include "platform/web_address.h"

namespace talverine {

using Url = platform::WebAddress;

/// The parts of an absolute http or https address with a host, or nothing.
std::optional<Url> parseUrl(const std::string& text);
/// `reference` (absolute or relative, as in a Location header) resolved
/// against `base`, when the result is an http or https address.
std::optional<std::string> resolveUrl(const std::string& base, const std::string& reference);

}  // namespace talverine
