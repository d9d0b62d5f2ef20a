#pragma once

#include <cstddef>

#include "platform/expected.h"

namespace talverine::platform {

/// Fills `out` from the system's cryptographically secure source; fails when
/// the source reports an error.
Status randomBytes(unsigned char* out, size_t n);

}  // namespace talverine::platform
