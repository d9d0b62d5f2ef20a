/*
 * Works out where the user's own files live and whether a path falls inside them.
 * currentHomeLayout builds a HomeLayout from the environment and the desktop's folder settings,
 * knownSearchRoots turns it into a list of existing folders with each listed once, and
 * friendlyFolder names a folder in plain words from it. openTarget checks a path against those
 * roots both as written and after links are followed. Every function whose layout defaults to
 * currentHomeLayout() reads the environment and settings afresh on each call.
 */
#include "core/personal_folders.h"

#include <algorithm>
#include <array>

#include "core/file_paths.h"
#include "platform/dir_walk.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/personal_folders_location.h"

namespace talverine {
namespace {

using platform::PersonalFolderKind;

// Ties the folder's usual name under the home to the platform's kind and to the name shown to the
// user.
struct PersonalKind {
  std::string_view folderName;  // its name in the home folder
  PersonalFolderKind kind;
  std::string_view friendlyName;
};

// The order of this table sets the order of HomeLayout::personalFolders, and so of
// knownSearchRoots and of the first match in friendlyFolder.
constexpr std::array<PersonalKind, 4> kPersonalKinds{{
    {"Documents", PersonalFolderKind::documents, "Documents"},
    {"Downloads", PersonalFolderKind::downloads, "Téléchargements"},
    {"Desktop", PersonalFolderKind::desktop, "Bureau"},
    {"Pictures", PersonalFolderKind::pictures, "Images"},
}};

constexpr std::string_view kHomeFolderName = "Votre dossier personnel";

// USERPROFILE wins only when set and non-empty; an empty result means no home folder at all.
std::string homeFolder() {
  if (std::string profile = platform::envOrEmpty("USERPROFILE"); !profile.empty()) return profile;
  return platform::userHome();
}

// False for an empty list of folders.
bool withinAny(std::string_view path, const std::vector<std::string>& folders) {
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return pathWithin(path, folder); });
}

}  // namespace

std::vector<PersonalFolder> placedPersonalFolders(const std::vector<platform::PersonalFolderLocation>& locations,
                                                  std::string_view home) {
  std::vector<PersonalFolder> found;
  for (const platform::PersonalFolderLocation& location : locations) {
    // A location the settings left blank is skipped before cleaning.
    if (location.path.empty()) continue;
    std::string path = cleanPath(location.path);
    // A folder set to the home itself is the desktop's way to say "none".
    if (pathWithin(home, path)) continue;
    // A location whose kind is not in kPersonalKinds is dropped.
    const auto kind = std::find_if(kPersonalKinds.begin(), kPersonalKinds.end(),
                                   [&](const PersonalKind& k) { return k.kind == location.kind; });
    // friendlyName is a view into the constexpr table, so it stays valid after this vector is
    // returned.
    if (kind != kPersonalKinds.end()) found.push_back(PersonalFolder{std::move(path), kind->friendlyName});
  }
  return found;
}

// Without a home the layout stays empty, OneDrive included, even when the OneDrive variable is
// set.
HomeLayout currentHomeLayout() {
  HomeLayout layout;
  const std::string home = homeFolder();
  if (home.empty()) return layout;
  layout.home = cleanPath(home);
  const auto desktopFolders = placedPersonalFolders(platform::personalFolderLocations(layout.home), layout.home);
  for (const PersonalKind& kind : kPersonalKinds) {
    const std::string usual = cleanPath(platform::joinPath(layout.home, kind.folderName));
    layout.personalFolders.push_back(PersonalFolder{usual, kind.friendlyName});
    for (const PersonalFolder& placed : desktopFolders) {
      // A placement whose pathKey matches the usual path is skipped. For example, Documents moved
      // to D:\Docs gives two entries, the home's Documents and then D:\Docs, while Documents left
      // in place gives one.
      if (placed.friendlyName == kind.friendlyName && pathKey(placed.path) != pathKey(usual)) {
        layout.personalFolders.push_back(placed);
      }
    }
  }
  // Read only after a home was found, because of the early return above.
  if (std::string oneDrive = platform::envOrEmpty("OneDrive"); !oneDrive.empty()) {
    layout.oneDrive = cleanPath(oneDrive);
  }
  return layout;
}

std::vector<std::string> knownSearchRoots(const HomeLayout& layout) {
  std::vector<std::string> candidates;
  for (const PersonalFolder& folder : layout.personalFolders) candidates.push_back(folder.path);
  // OneDrive's Documents and Pictures come before the OneDrive folder itself, after all personal
  // folders.
  if (!layout.home.empty() && !layout.oneDrive.empty()) {
    candidates.push_back(cleanPath(platform::joinPath(layout.oneDrive, "Documents")));
    candidates.push_back(cleanPath(platform::joinPath(layout.oneDrive, "Pictures")));
    candidates.push_back(layout.oneDrive);
  }
  std::vector<std::string> roots;
  std::vector<std::string> keys;
  for (std::string& candidate : candidates) {
    // A candidate that does not exist or is not a folder is dropped.
    const auto details = platform::fileDetails(candidate);
    if (!details || !details->folder) continue;
    // Duplicates are found by pathKey, so two spellings of one folder count once and the first one
    // listed is kept.
    std::string key = pathKey(candidate);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(std::move(key));
    roots.push_back(std::move(candidate));
  }
  return roots;
}

// The first personal folder containing the path wins, and a usual path is listed before its
// placements.
std::string friendlyFolder(std::string_view folder, const HomeLayout& layout) {
  const std::string cleaned = cleanPath(folder);
  for (const PersonalFolder& personal : layout.personalFolders) {
    if (pathWithin(cleaned, personal.path)) return std::string(personal.friendlyName);
  }
  const auto relative = layout.home.empty() ? std::nullopt : relativePath(layout.home, cleaned);
  // No home, a failed relativePath, or a path that climbs out of the home (".." or "../..."): only
  // the last element is shown.
  if (!relative || *relative == ".." || relative->starts_with(std::string("..") + pathSeparator())) {
    return lastElement(cleaned);
  }
  if (*relative == ".") return std::string(kHomeFolderName);
  return *relative;
}

// The result can be shorter than `roots`, so its positions do not line up with theirs.
std::vector<std::string> resolvedRoots(const std::vector<std::string>& roots) {
  std::vector<std::string> real;
  for (const std::string& root : roots) {
    if (auto resolved = platform::resolvedPath(root)) real.push_back(std::move(*resolved));
  }
  return real;
}

bool leadsInside(const std::string& path, const std::vector<std::string>& realRoots) {
  const auto real = platform::resolvedPath(path);
  return real && withinAny(*real, realRoots);
}

// Checks the path as written against the roots, then what it resolves to against the resolved
// roots, so a root that is itself a link still compares rightly.
OpenTarget openTarget(std::string_view path) {
  const std::string cleaned = cleanPath(path);
  const auto roots = knownSearchRoots();
  if (!withinAny(cleaned, roots)) return {};
  auto real = platform::resolvedPath(cleaned);
  // Nothing there: nothing to open, wherever a link would have led.
  if (!real) return {true, {}};
  // A path written inside a root but leading elsewhere through a link is refused here, and `real`
  // stays empty.
  if (!withinAny(*real, resolvedRoots(roots))) return {};
  return {true, std::move(*real)};
}

// Builds the roots afresh through openTarget on every call.
bool pathInKnownRoots(std::string_view path) {
  return openTarget(path).inside;
}

}  // namespace talverine
