// Version comparison on any three texts: "newer than" is a strict order
// (never both ways, never a version over itself, carried along a chain), and
// the version written into a file name keeps only safe characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "update/version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t first = text.find('\n');
  const size_t second = first == std::string_view::npos ? first : text.find('\n', first + 1);
  const std::string_view a = text.substr(0, first);
  const std::string_view b = first == std::string_view::npos ? "0.6.0" : text.substr(first + 1, second - first - 1);
  const std::string_view c = second == std::string_view::npos ? "" : text.substr(second + 1);

  using talverine::versionGreater;
  if (versionGreater(a, a) || (versionGreater(a, b) && versionGreater(b, a))) std::abort();
  if (versionGreater(a, b) && versionGreater(b, c) && !versionGreater(a, c)) std::abort();

  constexpr std::string_view kSafe = "0123456789.-_";
  const std::string safe = talverine::safeVersion(a);
  const bool nothingSafe = a.find_first_of(kSafe) == std::string_view::npos;
  if (nothingSafe ? safe != "nouvelle" : safe.find_first_not_of(kSafe) != std::string::npos) std::abort();
  return 0;
}
