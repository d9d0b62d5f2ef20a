#pragma once

#include <cstddef>

namespace talverine::platform {

/// Fills `out` from the system's cryptographically secure source; false when
/// the source reports an error.
bool randomBytes(unsigned char* out, size_t n);

}  // namespace talverine::platform
