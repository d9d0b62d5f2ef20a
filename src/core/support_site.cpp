/*
 * Builds https addresses on the configured support host.
 */
#include "core/support_site.h"

namespace talverine {

std::string supportUrl(const Settings& settings, std::string_view pathAndQuery) {
  std::string url = "https://" + settings.supportHost;
  if (settings.supportPort != 443) url += ":" + std::to_string(settings.supportPort);
  url += pathAndQuery;
  return url;
}

}  // namespace talverine
