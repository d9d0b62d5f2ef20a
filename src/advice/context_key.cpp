/*
 * Strips a leading "guide-" from a context key, so "guide-apps" reads as "apps".
 */
#include "advice/context_key.h"

#include "core/text.h"

namespace talverine {

std::string_view baseKey(std::string_view key) {
  constexpr std::string_view kGuidePrefix = "guide-";
  return startsWith(key, kGuidePrefix) ? key.substr(kGuidePrefix.size()) : key;
}

}  // namespace talverine
