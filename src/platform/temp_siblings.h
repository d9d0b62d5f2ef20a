#pragma once
// The temporary sibling in which writeFileWhole writes a file before it takes
// the file's place: the file's name, ".tmp-" and twelve random hexadecimal
// digits. Shared by the backends, so that each finds what the other's kind of
// crash leaves behind the same way.

#include <string>
#include <string_view>

#include "platform/dir_walk.h"
#include "platform/expected.h"
#include "platform/files.h"
#include "platform/random.h"

namespace talverine::platform::temp_siblings {

inline constexpr std::string_view kMark = ".tmp-";
inline constexpr size_t kSaltBytes = 6;

/// A new name for the temporary sibling of `path`.
[[nodiscard]] inline Expected<std::string> newName(const std::string& path) {
  unsigned char salt[kSaltBytes];
  if (!randomBytes(salt, sizeof salt)) return Error{"source aléatoire indisponible"};
  std::string temp = path + std::string(kMark);
  for (const unsigned char b : salt) {
    temp += "0123456789abcdef"[b >> 4];
    temp += "0123456789abcdef"[b & 15];
  }
  return temp;
}

/// Removes the plain files of `folder` that are temporary siblings of the
/// file called `fileName` there; nothing else is touched.
inline void removeAll(const std::string& folder, std::string_view fileName) {
  const std::string prefix = std::string(fileName) + std::string(kMark);
  const auto entries = listFolder(folder);
  if (!entries) return;
  for (const auto& e : *entries) {
    if (e.folder || e.link || !e.name.starts_with(prefix) || e.name.size() != prefix.size() + 2 * kSaltBytes) continue;
    const std::string_view salt = std::string_view(e.name).substr(prefix.size());
    if (salt.find_first_not_of("0123456789abcdef") == std::string_view::npos) {
      // One that cannot go now is tried again at the next start.
      (void)removeFile(joinPath(folder, e.name));
    }
  }
}

}  // namespace talverine::platform::temp_siblings
