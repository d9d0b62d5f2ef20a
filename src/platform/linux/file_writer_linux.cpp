#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_writer.h"

namespace talverine::platform {

FileWriter::~FileWriter() {
  close();
}

std::string FileWriter::open(const std::string& path, bool executable) {
  close();
  // Close-on-exec: a program started meanwhile by another thread must not
  // hold it open, or the file could not be started once complete.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, executable ? 0700 : 0600);
  return fd_ < 0 ? std::strerror(errno) : std::string();
}

std::string FileWriter::write(std::string_view data) {
  if (fd_ < 0) return std::strerror(EBADF);
  while (!data.empty()) {
    const ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

std::string FileWriter::close() {
  if (fd_ < 0) return {};
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc != 0 ? std::strerror(errno) : std::string();
}

}  // namespace talverine::platform
