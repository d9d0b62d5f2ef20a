// Arguments written into one Windows command line so that the started
// program's runtime splits them back unchanged.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace talverine::platform {
namespace {

struct QuoteCase {
  const char* argument;
  const char* quoted;
};

TEST(WindowsCommandLine, QuotesOnlyWhatMustBeAndEscapesQuotes) {
  const QuoteCase cases[] = {
      {"-Scan", "-Scan"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\Program Files\\x\\", "\"C:\\Program Files\\x\\\\\""},  // the last backslash doubled before the quote
      {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},                          // two backslashes and a quote
      {"C:\\dossier\\fichier", "C:\\dossier\\fichier"},            // backslashes alone stay single
      {"--app=http://127.0.0.1:1/launch?token=ab", "--app=http://127.0.0.1:1/launch?token=ab"},
      {"élève", "élève"},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteWindowsArgument(c.argument), c.quoted) << c.argument;
}

TEST(WindowsCommandLine, TheProgramIsAlwaysQuoted) {
  EXPECT_EQ(windowsCommandLine("C:\\Program Files\\Morvelan\\Setup.exe", {"--update", "--wait-pid", "42"}),
            "\"C:\\Program Files\\Morvelan\\Setup.exe\" --update --wait-pid 42");
}

}  // namespace
}  // namespace talverine::platform
