// Lexical path cleaning on any text, checked by what a clean path must be:
// cleaning it again changes nothing, an absolute one keeps no "." or ".."
// element and no doubled separator, its parent and last element rebuild it,
// and the relative path between two paths leads from one to the other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file_paths.h"

namespace {

using talverine::cleanPath;

bool hasLooseElement(const std::string& clean) {
  const std::string framed = clean + "/";
  return framed.find("//") != std::string::npos || framed.find("/./") != std::string::npos ||
         framed.find("/../") != std::string::npos;
}

void checkAbsolute(const std::string& path) {
  const std::string clean = cleanPath(path);
  if (clean.empty() || clean.front() != '/' || cleanPath(clean) != clean) std::abort();
  if (clean != "/" && (hasLooseElement(clean) || clean.back() == '/')) std::abort();
  if (!talverine::pathWithin(clean, clean) || !talverine::pathWithin(clean, "/")) std::abort();
  if (clean != "/") {
    const std::string parent = talverine::parentPath(clean);
    if (cleanPath(parent + "/" + talverine::lastElement(clean)) != clean) std::abort();
    if (!talverine::pathWithin(clean, parent)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Relative paths may keep leading ".." elements, but cleaning stays stable.
  const std::string relative = cleanPath(text);
  if (relative.empty() || cleanPath(relative) != relative) std::abort();

  const size_t cut = text.find('\n');
  const std::string base = "/" + text.substr(0, cut);
  const std::string target = cut == std::string::npos ? "/" : "/" + text.substr(cut + 1);
  checkAbsolute(base);
  checkAbsolute(target);
  const auto between = talverine::relativePath(cleanPath(base), cleanPath(target));
  if (!between || cleanPath(cleanPath(base) + "/" + *between) != cleanPath(target)) std::abort();
  return 0;
}
