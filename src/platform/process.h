#pragma once
// Starting programs. Arguments always go as a vector, never through a shell.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/expected.h"

namespace talverine::platform {

/// Starts a program without waiting for it.
[[nodiscard]] Status startDetached(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& workDir = {});

// Still running at the end of the wait is an outcome, not a failure: no exit
// status. The error is a program that could not be started or waited for.
struct DetachedOutcome {
  std::optional<int> exitCode;  // its exit status, when it ended within the wait
};

/// Starts a program like startDetached and waits up to `limit` for it to end.
/// A program still running then is left running, never killed.
[[nodiscard]] Expected<DetachedOutcome> startDetachedAndWait(const std::string& program,
                                                             const std::vector<std::string>& args,
                                                             std::chrono::milliseconds limit);

// A run that reached its time limit, or whose end could not be read, still
// has the output it wrote: the caller judges it (a virus scanner's report),
// so these are kinds of outcome, not errors.
struct RunOutcome {
  int exitCode = -1;      // its exit status when it ended by itself; -1 when it did not or that could not be read
  bool timedOut = false;  // killed at the time limit
  std::string output;     // standard output and standard error, interleaved
};

/// Runs a program with no window and no input, captures its output and kills
/// it (with its children) once `limit` has passed. An error only when the
/// program could not be started.
[[nodiscard]] Expected<RunOutcome> runHidden(const std::string& program, const std::vector<std::string>& args,
                                             std::chrono::milliseconds limit);

/// True when `path` names an existing file that the system can execute.
bool isExecutableFile(const std::string& path);
/// The full path of a program found on the search path, empty if none.
std::string findOnPath(const std::string& name);
/// The full path of a program installed in the system's own program folders,
/// empty if none; the search path of the user's session, which any program
/// of the session may change, plays no part.
std::string systemProgram(const std::string& name);
/// This process's id.
int currentProcessId();

}  // namespace talverine::platform
