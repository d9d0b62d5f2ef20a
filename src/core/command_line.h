#pragma once
// A Windows program receives one command line and splits it into arguments
// itself, by the rules of its C runtime (CommandLineToArgvW's): this writes
// an argument vector so that it splits back into exactly the same strings.

#include <string>
#include <string_view>
#include <vector>

namespace talverine {

/// One argument, quoted only when it must be: it is empty, or holds a space,
/// a tab or a double quote. Backslashes are doubled only before a quote.
std::string quoteWindowsArgument(std::string_view argument);
/// The program (always quoted, as it may hold spaces) then each argument.
std::string windowsCommandLine(std::string_view program, const std::vector<std::string>& args);

}  // namespace talverine
