#include "platform/session_privacy.h"

namespace talverine::platform {

// Another account may not open this account's processes, and so never reads
// their command lines.
bool otherAccountsSeeCommandLines() {
  return false;
}

std::string privateRuntimeDir() {
  return {};
}

}  // namespace talverine::platform
