/*
 * Runs shell scripts through runHidden with a 400 ms limit and checks the exit code, the timeout
 * flag and the captured text it reports, and that a program which cannot start comes back as an
 * error. Each RunCase row becomes one named parameterised test.
 */
#include <gtest/gtest.h>

#include "platform/process.h"

namespace talverine::platform {
namespace {

using std::chrono::milliseconds;

struct RunCase {
  const char* name;
  const char* script;
  int exitCode;  // -1 when killed at the limit
  bool timedOut;
  const char* output;
};

// Makes gtest name a failing parameter by its case name rather than printing the struct's raw
// bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

const RunCase kRunCases[] = {
    {"BothStreamsAndStatus", "echo out; echo err >&2; exit 3", 3, false, "out\nerr\n"},
    {"HangsWithOutputOpen", "echo started; sleep 30", -1, true, "started\n"},
    // Without a bounded wait after the output closes, this one would never be stopped.
    {"ClosesOutputThenHangs", "echo started; exec >/dev/null 2>&1; sleep 30", -1, true, "started\n"},
};

class RunHidden : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunHidden, CapturesOutputAndKillsAtTheLimit) {
  const RunCase& c = GetParam();
  // Both streams land in one capture, in write order: the first script expects "out\nerr\n". The
  // 30 s sleeps far exceed the 400 ms limit, so those rows must report timedOut with exit code -1.
  const Expected<RunOutcome> run = runHidden("/bin/sh", {"-c", c.script}, milliseconds(400));
  ASSERT_TRUE(run.ok()) << run.error();
  EXPECT_EQ(run->timedOut, c.timedOut);
  EXPECT_EQ(run->exitCode, c.exitCode);
  EXPECT_EQ(run->output, c.output);
}

// Each row's name becomes the test suffix, so names must stay unique and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, RunHidden, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunHidden, ProgramThatCannotStartIsAnError) {
  // An executable path that does not exist must give a failed Expected with a non-empty message,
  // not a run with some exit code.
  const Expected<RunOutcome> run = runHidden("/nonexistent/scanner", {}, milliseconds(400));
  EXPECT_FALSE(run.ok());
  EXPECT_FALSE(run.error().empty());
}

}  // namespace
}  // namespace talverine::platform
