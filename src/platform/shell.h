#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/expected.h"

namespace talverine::platform {

/// Asks the desktop to open a web address or a file with its default program.
Status shellOpen(const std::string& target);

/// A modal message with one OK button; returns when it is closed. The text is
/// always written to standard error as well.
void showMessage(const std::string& title, const std::string& text);

/// The browsers of this platform that can show an application window, in order
/// of preference (beyond the three fixed candidates every platform tries).
std::vector<std::string> appModeBrowsers();

}  // namespace talverine::platform
