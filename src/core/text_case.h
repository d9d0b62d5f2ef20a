#pragma once

#include <string>
#include <string_view>

namespace talverine {

/// Unicode lower case of UTF-8 text, one character at a time ("ÉTÉ" gives
/// "été"); bytes that are not valid UTF-8 are kept as they are.
std::string lowerCase(std::string_view utf8);

}  // namespace talverine
