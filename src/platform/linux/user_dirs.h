#pragma once
// The desktop's user-dirs file (~/.config/user-dirs.dirs), parsed apart from
// the reading so that it is tested on text.

#include <string_view>
#include <vector>

#include "platform/personal_folders_location.h"

namespace talverine::platform {

/// The four personal folders that a user-dirs file names, in its order, from
/// its KEY="value" lines: "$HOME" at the start of a value stands for `home`, a
/// backslash keeps the next character, and a value must then be absolute.
/// Other keys, comments and any other form are left out.
std::vector<PersonalFolderLocation> parseUserDirs(std::string_view text, std::string_view home);

}  // namespace talverine::platform
