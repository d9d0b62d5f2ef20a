#include "core/settings.h"

namespace talverine {

Settings Settings::fromBuild() {
  Settings s;
  s.supportHost = TALVERINE_SUPPORT_HOST;
  s.reachabilityTarget = TALVERINE_REACHABILITY_TARGET;
  s.supportPort = TALVERINE_SUPPORT_PORT;
  return s;
}

}  // namespace talverine
