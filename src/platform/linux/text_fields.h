#pragma once
// Splitting the text that the system's files and tools print.

#include <string_view>
#include <vector>

namespace talverine::platform {

/// The line without the ASCII white space around it.
inline std::string_view trimmed(std::string_view line) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = line.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kSpace) - first + 1);
}

/// The words of a line, split on runs of spaces and tabs.
std::vector<std::string_view> splitFields(std::string_view line);

/// Calls `visit` with each line of the text, trimmed, until it returns true.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (visit(trimmed(text.substr(start, end - start)))) return;
    start = end + 1;
  }
}

}  // namespace talverine::platform
