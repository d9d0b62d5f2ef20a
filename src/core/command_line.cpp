#include "core/command_line.h"

namespace talverine {

std::string quoteWindowsArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string out = "\"";
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are escapes: each is doubled, and the quote
    // itself gets one more.
    if (c == '"') out.append(backslashes * 2 + 1, '\\');
    else out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // Before the closing quote, too.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string windowsCommandLine(std::string_view program, const std::vector<std::string>& args) {
  // The program name is split by simpler rules: everything up to the next
  // quote, with no escapes; a path never holds a quote.
  std::string line = "\"" + std::string(program) + "\"";
  for (const auto& a : args) line += " " + quoteWindowsArgument(a);
  return line;
}

}  // namespace talverine
