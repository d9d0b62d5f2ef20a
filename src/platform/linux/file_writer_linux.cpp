#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_writer.h"

namespace talverine::platform {

FileWriter::~FileWriter() {
  (void)close();
}

Status FileWriter::open(const std::string& path, bool executable) {
  (void)close();
  // Close-on-exec: a program started meanwhile by another thread must not
  // hold it open, or the file could not be started once complete.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, executable ? 0700 : 0600);
  if (fd < 0) return Error{std::strerror(errno)};
  handle_ = fd;
  return {};
}

Status FileWriter::write(std::string_view data) {
  if (handle_ == kClosed) return Error{std::strerror(EBADF)};
  const int fd = static_cast<int>(handle_);
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{std::strerror(errno)};
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

Status FileWriter::close() {
  if (handle_ == kClosed) return {};
  const int rc = ::close(static_cast<int>(handle_));
  handle_ = kClosed;
  if (rc != 0) return Error{std::strerror(errno)};
  return {};
}

}  // namespace talverine::platform
