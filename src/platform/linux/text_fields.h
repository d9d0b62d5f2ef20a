#pragma once
// Splitting the text that the system's files and tools print.

#include <string_view>
#include <vector>

#include "core/text.h"

namespace talverine::platform {

/// The words of a line, split on runs of spaces and tabs.
std::vector<std::string_view> splitFields(std::string_view line);

/// Calls `visit` with each line of the text, trimmed, until it returns true.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (visit(trim(text.substr(start, end - start)))) return;
    start = end + 1;
  }
}

}  // namespace talverine::platform
