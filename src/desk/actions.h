#pragma once
// What the server does with an answer's button: only the "url" kind opens
// anything, and only secure pages of the support site.

#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace talverine {

enum class ServerAction {
  openSupportPage,  // "url"
  stayInside,       // "explorer", "settings": help now given inside the program
  refused,          // every other kind, known kinds in another letter case too
};

/// The kind compared exactly, letter case included.
ServerAction serverActionFor(std::string_view kind);

/// The address, written back in normalised form, when `value` is an https
/// address on the support site's host (any letter case) without user
/// information and with no port other than 443 (or the configured support
/// port); nothing otherwise.
std::optional<std::string> supportPageAddress(std::string_view value, const Settings& settings);

}  // namespace talverine
