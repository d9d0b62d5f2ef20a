#pragma once
// Decoding of the two small texts the session gate reads: the query of an
// address and the Cookie header.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talverine {

/// Splits "a=1&b=x%20y" into decoded pairs, in order. '+' is a space; a
/// malformed escape is kept as written. Pairs without '=' have an empty value.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query);

/// Decodes %XX escapes (and '+' as a space when `plusIsSpace`).
std::string percentDecode(std::string_view text, bool plusIsSpace);

/// Value of the first cookie called `name` in a Cookie header, if any.
std::optional<std::string> cookieValue(std::string_view cookieHeader, std::string_view name);

}  // namespace talverine
