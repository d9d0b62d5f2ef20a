/*
 * In test builds, prefixes the path with TALVERINE_TEST_SYSTEM_ROOT when it is set, as plain text
 * ("/t" and "/proc/stat" give "/t/proc/stat"); otherwise returns it unchanged.
 */
#include "platform/env.h"
#include "platform/linux/system_root.h"

namespace talverine::platform {

std::string systemPath(std::string_view absolute) {
#ifdef TALVERINE_TEST_SYSTEM_ROOT
  if (const std::string root = envOrEmpty("TALVERINE_TEST_SYSTEM_ROOT"); !root.empty()) {
    return root + std::string(absolute);
  }
#endif
  return std::string(absolute);
}

}  // namespace talverine::platform
