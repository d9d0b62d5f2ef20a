// The address test of the answer buttons on any text: an address it lets
// through is an https address on the support site's host, without user
// information, and reads back the same when tested again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text.h"
#include "desk/actions.h"

namespace {

const talverine::Settings kSettings{"morvelan.fr", "127.0.0.1", 443, ""};

// The host part of an https address as written, up to the port, path, query or fragment.
std::string_view hostOf(std::string_view address) {
  address.remove_prefix(std::string_view("https://").size());
  return address.substr(0, address.find_first_of(":/?#"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  talverine::serverActionFor(text);
  const auto address = talverine::supportPageAddress(text, kSettings);
  if (!address) return 0;
  if (!address->starts_with("https://")) std::abort();
  const std::string_view authority = std::string_view(*address).substr(8, address->find('/', 8) - 8);
  if (authority.find('@') != std::string_view::npos) std::abort();
  if (!talverine::equalsIgnoreCase(hostOf(*address), kSettings.supportHost)) std::abort();
  if (talverine::supportPageAddress(*address, kSettings) != address) std::abort();
  return 0;
}
