/*
 * Fills n bytes from getrandom, looping over short reads and signal interruptions; any other error
 * returns the errno text.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/random.h"

namespace talverine::platform {

Status randomBytes(unsigned char* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = getrandom(out + done, n - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Error{std::strerror(errno)};
    }
    done += static_cast<size_t>(got);
  }
  return {};
}

}  // namespace talverine::platform
