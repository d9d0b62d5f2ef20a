#pragma once

#include <string>
#include <string_view>

namespace talverine::platform {

/// An absolute path of the system (/proc/…, /etc/…, /usr/sbin/…) as this
/// program reads it. Builds with tests may read it below the folder named by
/// TALVERINE_TEST_SYSTEM_ROOT, so that tests stage the machine's files; other
/// builds always read the system's own.
std::string systemPath(std::string_view absolute);

}  // namespace talverine::platform
