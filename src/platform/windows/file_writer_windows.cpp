#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/file_writer.h"
#include "platform/windows/win32.h"

namespace talverine::platform {

FileWriter::~FileWriter() {
  close();
}

// The C library's descriptor over the wide-character name; never inherited
// by a program started meanwhile, which would otherwise keep the file open.
// The folder's permissions (the user's own profile) keep it to its owner.
std::string FileWriter::open(const std::string& path, bool) {
  close();
  fd_ = ::_wopen(win::widePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
  return fd_ < 0 ? std::strerror(errno) : std::string();
}

std::string FileWriter::write(std::string_view data) {
  if (fd_ < 0) return std::strerror(EBADF);
  while (!data.empty()) {
    const unsigned chunk = data.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(data.size());
    const int n = ::_write(fd_, data.data(), chunk);
    if (n < 0) return std::strerror(errno);
    data.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

std::string FileWriter::close() {
  if (fd_ < 0) return {};
  const int rc = ::_close(fd_);
  fd_ = -1;
  return rc != 0 ? std::strerror(errno) : std::string();
}

}  // namespace talverine::platform
