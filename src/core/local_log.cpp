#include "core/local_log.h"

#include "core/time_format.h"
#include "platform/files.h"

namespace talverine {

std::string localLogLine(std::string_view message) {
  return rfc3339Seconds(Clock::now()) + " " + std::string(message) + "\n";
}

void writeLocalLog(const std::string& dataDir, std::string_view message) {
  // Nowhere to say that the log itself failed.
  (void)platform::appendToFile(platform::joinPath(dataDir, "talverine.log"), localLogLine(message));
}

}  // namespace talverine
