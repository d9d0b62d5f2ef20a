/*
 * Finds the user's documents, downloads, desktop and pictures folders from user-dirs.dirs.
 * personalFolderLocations locates the file in the configuration folder and reads it; a missing
 * file gives an empty list. parseUserDirs walks its lines, matching each key against kKeys, and
 * userDirsValue turns the quoted value into a path.
 */
#include <array>
#include <optional>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/linux/text_fields.h"
#include "platform/linux/user_dirs.h"
#include "platform/personal_folders_location.h"

namespace talverine::platform {
namespace {

struct UserDirsKey {
  std::string_view key;
  PersonalFolderKind kind;
};

constexpr std::array<UserDirsKey, 4> kKeys{{
    {"XDG_DOCUMENTS_DIR", PersonalFolderKind::documents},
    {"XDG_DOWNLOAD_DIR", PersonalFolderKind::downloads},
    {"XDG_DESKTOP_DIR", PersonalFolderKind::desktop},
    {"XDG_PICTURES_DIR", PersonalFolderKind::pictures},
}};

// The value of a KEY="..." line; any other form is not supported.
std::optional<std::string> userDirsValue(std::string_view quoted, std::string_view home) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  std::string_view inner = quoted.substr(1, quoted.size() - 2);
  std::string out;
  if (inner.starts_with("$HOME")) {
    out = home;
    inner.remove_prefix(5);
  } else if (!inner.starts_with('/')) {
    return std::nullopt;
  }
  for (size_t i = 0; i < inner.size(); ++i) {
    // A backslash is dropped and the next character kept as it is. A backslash in last place is
    // kept.
    if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
    out += inner[i];
  }
  return out;
}

}  // namespace

std::vector<PersonalFolderLocation> parseUserDirs(std::string_view text, std::string_view home) {
  std::vector<PersonalFolderLocation> found;
  forEachLine(text, [&](std::string_view line) {
    const size_t eq = line.find('=');
    // Comment lines and lines without '=' are skipped. The key is compared after trimming, so "
    // XDG_DESKTOP_DIR =" still matches.
    if (line.starts_with('#') || eq == std::string_view::npos) return false;
    for (const UserDirsKey& key : kKeys) {
      if (trimmed(line.substr(0, eq)) != key.key) continue;
      if (auto path = userDirsValue(trimmed(line.substr(eq + 1)), home)) {
        // A key that appears twice yields two entries, in file order.
        found.push_back({key.kind, std::move(*path)});
      }
    }
    return false;
  });
  return found;
}

// The desktop writes the file under XDG_CONFIG_HOME, ~/.config by default.
std::vector<PersonalFolderLocation> personalFolderLocations(const std::string& home) {
  std::string configDir = envOrEmpty("XDG_CONFIG_HOME");
  if (configDir.empty()) configDir = joinPath(home, ".config");
  const auto text = readFileText(joinPath(configDir, "user-dirs.dirs"));
  return text ? parseUserDirs(*text, home) : std::vector<PersonalFolderLocation>{};
}

}  // namespace talverine::platform
