#pragma once
// A Windows program receives one command line and splits it into arguments
// itself, by its runtime's rules (those of CommandLineToArgvW): these write
// an argument vector so that it splits back into exactly the same strings.
// Plain text rules, so they are tested on every system.

#include <string>
#include <string_view>
#include <vector>

namespace talverine::platform {

/// One argument, quoted only when it must be: it is empty, or holds a space,
/// a tab, a line break or a double quote. Backslashes are doubled only where
/// a quote follows them.
inline std::string quoteWindowsArgument(std::string_view argument) {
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
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // And before the closing quote.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

/// The program, always quoted (its name is split by simpler rules: up to the
/// next quote, without escapes; a path never holds a quote), then each argument.
inline std::string windowsCommandLine(std::string_view program, const std::vector<std::string>& args) {
  std::string line = "\"" + std::string(program) + "\"";
  for (const auto& a : args) line += " " + quoteWindowsArgument(a);
  return line;
}

}  // namespace talverine::platform
