/*
 * Linux answers about session privacy: command lines are always readable by other accounts, and
 * $XDG_RUNTIME_DIR is returned only when it passes the checks below.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "platform/env.h"
#include "platform/session_privacy.h"

namespace talverine::platform {

bool otherAccountsSeeCommandLines() {
  return true;
}

std::string privateRuntimeDir() {
  const std::string dir = envOrEmpty("XDG_RUNTIME_DIR");
  if (dir.empty() || dir.front() != '/') return {};
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  // 077 covers every group and other permission bit, so a mode of 0700 passes and 0750 does not.
  if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) return {};
  return dir;
}

}  // namespace talverine::platform
