#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/env.h"
#include "platform/linux/system_root.h"
#include "platform/process.h"

extern char** environ;

namespace talverine::platform {
namespace {

constexpr size_t kMaxCapturedOutput = 1 << 20;

std::vector<char*> argvFor(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// A child keeps only its standard streams. Our sockets are opened without
// close-on-exec by the server library: a child that kept the listening one
// would hold our port after we end, and the window's requests would then
// hang instead of failing. Added last, after the streams are in place.
void keepOnlyStandardStreams(posix_spawn_file_actions_t& actions) {
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
}

// Nobody waits for a detached child; a small thread reaps it so that it never
// lingers as a zombie.
void reapLater(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// In a session of its own, so that it outlives us and no signal of ours
// reaches it; input from /dev/null.
std::string spawnDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                          pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  keepOnlyStandardStreams(actions);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  auto argv = argvFor(program, args);
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? std::string() : std::strerror(rc);
}

}  // namespace

Status startDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir) {
  pid_t pid = 0;
  if (std::string err = spawnDetached(program, args, workDir, pid); !err.empty()) return Error{std::move(err)};
  reapLater(pid);
  return {};
}

Expected<DetachedOutcome> startDetachedAndWait(const std::string& program, const std::vector<std::string>& args,
                                               std::chrono::milliseconds limit) {
  DetachedOutcome out;
  pid_t pid = 0;
  if (std::string err = spawnDetached(program, args, {}, pid); !err.empty()) return Error{std::move(err)};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return out;
    }
    if (r < 0 && errno != EINTR) return Error{std::strerror(errno)};
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  reapLater(pid);
  return out;
}

Expected<RunOutcome> runHidden(const std::string& program, const std::vector<std::string>& args,
                               std::chrono::milliseconds limit) {
  RunOutcome out;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Error{std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  keepOnlyStandardStreams(actions);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so that the time limit ends its children too.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  auto argv = argvFor(program, args);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    return Error{std::strerror(rc)};
  }

  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buf[8192];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      out.timedOut = true;
      break;
    }
    pollfd pfd{pipeFds[0], POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // every writer closed the pipe
    if (out.output.size() < kMaxCapturedOutput) {
      out.output.append(buf, std::min<size_t>(static_cast<size_t>(n), kMaxCapturedOutput - out.output.size()));
    }
  }
  ::close(pipeFds[0]);

  // A program may close its output and go on running: the limit still holds.
  int status = 0;
  auto nap = std::chrono::milliseconds(1);
  while (!out.timedOut) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return out;  // its end cannot be read: the output is all there is
    if (std::chrono::steady_clock::now() >= deadline) {
      out.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(nap);
    nap = std::min(nap * 2, std::chrono::milliseconds(100));
  }
  if (out.timedOut) {
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (!out.timedOut) {
    if (WIFEXITED(status))
      out.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      out.exitCode = 128 + WTERMSIG(status);
  }
  return out;
}

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string findOnPath(const std::string& name) {
  const std::string path = envOrEmpty("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find(':', start);
    const std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty()) {
      const std::string candidate = dir + "/" + name;
      if (isExecutableFile(candidate)) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

std::string systemProgram(const std::string& name) {
  // Administrators' folders too: a daemon often lives in one.
  for (const char* dir : {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
    std::string candidate = systemPath(std::string(dir) + "/" + name);
    if (isExecutableFile(candidate)) return candidate;
  }
  return {};
}

int currentProcessId() {
  return static_cast<int>(::getpid());
}

}  // namespace talverine::platform
