#pragma once
// How the installed antivirus and the firewall report their own health, and
// the answer built from the two readings.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/probes.h"
#include "core/result.h"
#include "core/settings.h"

namespace talverine {

inline constexpr std::string_view kSecurityStateUnavailable = "état de sécurité indisponible";

struct ProviderStatus {
  std::string status;  // "good", "unmonitored", "poor", "snooze" or "unknown"
};

/// The status text of a security-centre health value: 0 good, 1 unmonitored,
/// 2 poor, 3 snooze, anything else unknown.
std::string providerStatusText(int64_t health);

/// One provider's status (platform::kProviderAntivirus or kProviderFirewall);
/// a failed reading gives the error kSecurityStateUnavailable.
[[nodiscard]] Expected<ProviderStatus> securityProviderHealth(Probes& probes, uint32_t provider);

/// Reads the antivirus, then the firewall, afresh, and explains them in two
/// check lines and one verdict that is never "unknown". Never fails.
Result securityHealthCheck(Probes& probes, const Settings& settings);

}  // namespace talverine
