/*
 * Holds an exclusive, non-blocking flock on one file, so a second process trying the same path
 * gets kLockHeldElsewhere. The descriptor stays in handle_ until destruction closes it and
 * releases the lock. replaceContent rewrites the locked file in place and needs a successful
 * acquire first.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/instance_lock.h"

namespace talverine::platform {

InstanceLock::~InstanceLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Status InstanceLock::acquire(const std::string& path) {
  // O_NOFOLLOW refuses a symbolic link at path. Mode 0600 applies only when the file is created
  // here.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Error{path + ": " + std::strerror(errno)};
  // flock belongs to the open file, which the system closes when the process
  // ends in any way.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is saved before close, which may overwrite it.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Error{std::string(kLockHeldElsewhere)};
    return Error{path + ": " + std::strerror(err)};
  }
  handle_ = fd;
  return {};
}

Status InstanceLock::replaceContent(std::string_view content) {
  const int fd = static_cast<int>(handle_);
  if (fd < 0) return Error{"verrou non tenu"};
  if (::ftruncate(fd, 0) != 0) return Error{std::strerror(errno)};
  size_t done = 0;
  while (done < content.size()) {
    // The file was truncated to zero, so each write goes to offset done and picks up exactly where
    // a partial write stopped.
    const ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{std::strerror(errno)};
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return Error{std::strerror(errno)};
  return {};
}

}  // namespace talverine::platform
