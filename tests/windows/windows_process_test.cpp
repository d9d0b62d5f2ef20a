// Starting programs on Windows: arguments arrive exactly as given, output is
// captured, and the time limit ends the program with every program it started.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <gtest/gtest.h>

#include "platform/command_line.h"
#include "platform/process.h"

namespace talverine::platform {
namespace {

using std::chrono::milliseconds;

const std::string kChild = TALVERINE_CHILD_PROGRAM;

// Each entry hits a separate Windows quoting rule: a space needs quotes, an empty string must
// still yield an argument, inner quotes need escaping, backslashes are literal unless they precede
// a quote (so a trailing one before the closing quote must be doubled), and tab and non-ASCII text
// must survive the UTF-8 to UTF-16 round trip.
const std::vector<std::string> kAwkwardArguments = {
    "plain", "two words", "", "say \"hi\"", "ends\\", "C:\\Program Files\\x\\", "a\\\\\"b", "tab\there", "élève Zoë",
};

TEST(WindowsCommandLine, SplitsBackIntoTheSameArguments) {
  const std::string line = windowsCommandLine("C:\\Program Files\\Morvelan\\prog.exe", kAwkwardArguments);
  // With length -1 the count includes the terminator, so wideLine ends in an extra L'\0', which
  // c_str() ignores.
  const int n = MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, nullptr, 0);
  std::wstring wideLine(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, wideLine.data(), n);
  int argc = 0;
  // CommandLineToArgvW is the system's own splitter, so matching its result shows that programs
  // parsing their command line this way see the original list.
  wchar_t** argv = CommandLineToArgvW(wideLine.c_str(), &argc);
  ASSERT_NE(argv, nullptr);
  ASSERT_EQ(argc, static_cast<int>(kAwkwardArguments.size()) + 1);
  EXPECT_STREQ(argv[0], L"C:\\Program Files\\Morvelan\\prog.exe");
  for (size_t i = 0; i < kAwkwardArguments.size(); ++i) {
    const int len = WideCharToMultiByte(CP_UTF8, 0, argv[i + 1], -1, nullptr, 0, nullptr, nullptr);
    // The length from -1 counts the terminating null, so the string is sized one shorter.
    std::string back(len - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i + 1], -1, back.data(), len, nullptr, nullptr);
    EXPECT_EQ(back, kAwkwardArguments[i]);
  }
  // The array comes back as one block that LocalFree releases.
  LocalFree(argv);
}

TEST(WindowsProcess, TheProgramReceivesEveryArgumentUnchanged) {
  std::vector<std::string> args = {"echo-args"};
  args.insert(args.end(), kAwkwardArguments.begin(), kAwkwardArguments.end());
  // "echo-args" makes the helper print each later argument in angle brackets with CRLF, so an
  // empty argument shows as "<>" and cannot vanish unnoticed.
  const Expected<RunOutcome> run = runHidden(kChild, args, milliseconds(20000));
  ASSERT_TRUE(run.ok()) << run.error();
  std::string expected;
  for (const auto& a : kAwkwardArguments) expected += "<" + a + ">\r\n";
  EXPECT_EQ(run->output, expected);
  EXPECT_EQ(run->exitCode, 0);
}

// One scripted run of the helper: the steps it performs, then the expected status, whether the
// limit was hit, and the combined output.
struct RunCase {
  const char* name;
  std::vector<std::string> steps;
  int exitCode;  // -1 when ended at the limit
  bool timedOut;
  const char* output;
};

TEST(WindowsProcess, RunHiddenCapturesBothStreamsAndHoldsTheLimit) {
  const RunCase cases[] = {
      {"BothStreamsAndStatus", {"out:out", "err:err", "exit:3"}, 3, false, "out\r\nerr\r\n"},
      {"HangsWithOutputOpen", {"out:started", "sleep:30000"}, -1, true, "started\r\n"},
      {"ClosesOutputThenHangs", {"out:started", "close-output", "sleep:30000"}, -1, true, "started\r\n"},
      // The program ends, but the one it started still holds the output.
      {"ChildOutlivesIt", {"out:started", "grandchild", "exit:0"}, -1, true, "started\r\n"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    // Each run gets a 3000 ms limit, and the timing bound below is five times that, so a run that
    // waits for a pipe still held open beyond the limit fails here rather than hanging.
    const Expected<RunOutcome> run = runHidden(kChild, c.steps, milliseconds(3000));
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(run.ok()) << c.name << ": " << run.error();
    EXPECT_EQ(run->timedOut, c.timedOut) << c.name;
    // In ChildOutlivesIt the helper itself exits with 0, yet -1 and a timeout are expected,
    // because its grandchild keeps the output open until the limit ends both.
    EXPECT_EQ(run->exitCode, c.exitCode) << c.name;
    EXPECT_EQ(run->output, c.output) << c.name;
    EXPECT_LT(took, std::chrono::seconds(15)) << c.name;
  }
}

TEST(WindowsProcess, AMissingProgramIsAnErrorNotAHang) {
  // Only a non-empty error is required, so this passes as long as startup failure is reported
  // instead of waited on.
  const Expected<RunOutcome> run = runHidden("C:\\nowhere\\absent.exe", {}, milliseconds(3000));
  EXPECT_NE(run.error(), "");
  EXPECT_FALSE(startDetached("C:\\nowhere\\absent.exe", {}).ok());
}

TEST(WindowsProcess, DetachedProgramsRunOnTheirOwn) {
  // The detached program's own status, 7 here, comes back once it ends within the wait.
  const Expected<DetachedOutcome> done = startDetachedAndWait(kChild, {"exit:7"}, milliseconds(20000));
  ASSERT_TRUE(done.ok()) << done.error();
  EXPECT_EQ(done->exitCode, 7);
  // A 100 ms wait on a 3000 ms sleep gives up first; that is still success, with no exit code.
  const Expected<DetachedOutcome> still = startDetachedAndWait(kChild, {"sleep:3000"}, milliseconds(100));
  ASSERT_TRUE(still.ok()) << still.error();
  EXPECT_FALSE(still->exitCode.has_value());
}

TEST(WindowsProcess, OnlyProgramFilesCountAsExecutable) {
  EXPECT_TRUE(isExecutableFile(kChild));
  // A directory, a non-program file and an empty path all count as not executable.
  EXPECT_FALSE(isExecutableFile("C:\\windows"));
  EXPECT_FALSE(isExecutableFile("C:\\windows\\win.ini"));
  EXPECT_FALSE(isExecutableFile(""));
}

}  // namespace
}  // namespace talverine::platform
