// clang-format off
#include "platform/windows/win32.h"  // windows.h first: the headers below build on it
// clang-format on
#include <bcrypt.h>

#include "platform/random.h"

namespace talverine::platform {

Status randomBytes(unsigned char* out, size_t n) {
  while (n > 0) {
    const ULONG chunk = n > 0x10000000 ? 0x10000000 : static_cast<ULONG>(n);
    if (BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0) {
      return Error{"source aléatoire indisponible"};
    }
    out += chunk;
    n -= chunk;
  }
  return {};
}

}  // namespace talverine::platform
