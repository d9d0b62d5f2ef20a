#include <sys/random.h>

#include <cerrno>

#include "platform/random.h"

namespace talverine::platform {

bool randomBytes(unsigned char* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = getrandom(out + done, n - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace talverine::platform
