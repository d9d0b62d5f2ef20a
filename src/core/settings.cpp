#include "core/settings.h"

#include <charconv>
#include <optional>

#include "platform/env.h"

namespace talverine {
namespace {

#ifdef TALVERINE_TEST_OVERRIDES
// A whole positive number no larger than `max` in the variable, else nothing.
std::optional<int> positiveFromEnv(std::string_view name, int max) {
  const std::optional<std::string> text = platform::envVar(name);
  if (!text) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value <= 0 || value > max) return std::nullopt;
  return value;
}
#endif

}  // namespace

Settings Settings::fromBuild() {
  Settings s;
  s.supportHost = TALVERINE_SUPPORT_HOST;
  s.reachabilityTarget = TALVERINE_REACHABILITY_TARGET;
  s.supportPort = TALVERINE_SUPPORT_PORT;
  return s;
}

Settings Settings::forThisRun() {
  Settings s = fromBuild();
#ifdef TALVERINE_TEST_OVERRIDES
  // Stand-ins on loopback listen where the system lets them, and a test
  // cannot wait for the product's time-outs.
  if (const auto port = positiveFromEnv("TALVERINE_TEST_SUPPORT_PORT", 65535)) s.supportPort = *port;
  if (const auto ms = positiveFromEnv("TALVERINE_TEST_DOWNLOAD_TIMEOUT_MS", 3'600'000)) {
    s.updateDownloadTimeout = std::chrono::milliseconds(*ms);
  }
#endif
  return s;
}

}  // namespace talverine
