#include "platform/security_center.h"
#include "platform/windows/win32.h"

namespace talverine::platform {

// wscapi.dll is absent where there is no security centre (Windows Server,
// Wine): the reading is then unknown, like any failed call.
Expected<ProviderHealth> securityProviderHealth(uint32_t provider) {
  using Fn = HRESULT(WINAPI*)(DWORD, int32_t*);
  static const auto fn = win::bound<Fn>(L"wscapi.dll", "WscGetSecurityProviderHealth");
  constexpr const char* kUnavailable = "état de sécurité indisponible";
  if (!fn) return Error{kUnavailable};
  int32_t health = 0;
  if (fn(provider, &health) < 0) return Error{kUnavailable};
  return ProviderHealth{health};
}

// The Windows scanner is started on demand by its command-line tool; there is
// no resident daemon to hand a scan to.
bool residentScannerRunning() {
  return false;
}

}  // namespace talverine::platform
