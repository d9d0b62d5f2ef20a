#pragma once
// Starting programs. Arguments always go as a vector, never through a shell.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/expected.h"

namespace talverine::platform {

/// Starts a program without waiting for it.
Status startDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir = {});

struct DetachedOutcome {
  std::optional<int> exitCode;  // its exit status, when it ended within the wait
  std::string error;            // it could not be started
};

/// Starts a program like startDetached and waits up to `limit` for it to end.
/// A program still running then is left running, never killed.
DetachedOutcome startDetachedAndWait(const std::string& program, const std::vector<std::string>& args,
                                     std::chrono::milliseconds limit);

struct RunOutcome {
  int exitCode = -1;      // the program's exit status when it ended by itself
  bool timedOut = false;  // killed at the time limit
  std::string output;     // standard output and standard error, interleaved
  std::string error;      // it could not be started (or waited for)
};

/// Runs a program with no window and no input, captures its output and kills
/// it (with its children) once `limit` has passed.
RunOutcome runHidden(const std::string& program, const std::vector<std::string>& args, std::chrono::milliseconds limit);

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
