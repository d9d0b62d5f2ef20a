#include "platform/security_center.h"

namespace talverine::platform {

// Nothing here reads the protection state yet: say so rather than guess.
ProviderHealth securityProviderHealth(uint32_t) { return {-1, "état de sécurité indisponible"}; }

}  // namespace talverine::platform
