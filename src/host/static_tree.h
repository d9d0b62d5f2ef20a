#pragma once
// The interface files compiled into the program (generated at build time).

#include <map>
#include <string>
#include <string_view>

namespace talverine {

/// Path ("/index.html", "/assets/logo.png", ...) to content.
const std::map<std::string_view, std::string_view>& staticFiles();

}  // namespace talverine
