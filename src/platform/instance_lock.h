#pragma once
// The lock that keeps one running program per user: a file in the data folder
// held with an exclusive lock for as long as the process lives.
//
// What every backend must do:
// - The file is created owner-only (Linux 0600; Windows a security descriptor
//   that grants the current user alone) and is never inherited by programs
//   this one starts.
// - The lock is taken without waiting, and the system itself releases it when
//   the process ends, however it ends (a crash or a kill included). A lock left
//   by a program that died is therefore simply free again: no process id is
//   kept or checked, since an id can be reused by another program.
// - While the lock is held, another process of the same user can still read
//   the file's content (readFileText). Windows: open with FILE_SHARE_READ and
//   take LockFileEx(LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY) on a
//   byte range past any content, so that the locked range never blocks a read;
//   a second holder attempt fails with ERROR_LOCK_VIOLATION, which is
//   kLockHeldElsewhere.
// - replaceContent rewrites the content in place (truncate, write, flush): the
//   file is never replaced by a rename, which would leave the lock on a file
//   nobody looks at any more.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/expected.h"

namespace talverine::platform {

inline constexpr std::string_view kLockHeldElsewhere = "verrou tenu par un autre programme";

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  /// Opens (creating it if needed) and locks `path`. Fails with
  /// kLockHeldElsewhere when another process holds it.
  [[nodiscard]] Status acquire(const std::string& path);
  /// Replaces the content of the held file.
  [[nodiscard]] Status replaceContent(std::string_view content);

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace talverine::platform
