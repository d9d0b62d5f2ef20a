#pragma once

namespace talverine::platform {

/// The Unicode lower case of one code point, as the system's tables give it;
/// the code point itself when it has none.
char32_t lowerCodePoint(char32_t c);

}  // namespace talverine::platform
