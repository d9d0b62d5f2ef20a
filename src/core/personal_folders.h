#pragma once
// Where the user's own files are: the home folder, the four personal folders
// (also where the user's settings put them: platform/personal_folders_location.h)
// and OneDrive; what they are called in plain words; whether a path lies inside
// them, as written and where its links lead.

#include <string>
#include <string_view>
#include <vector>

#include "platform/personal_folders_location.h"

namespace talverine {

struct PersonalFolder {
  std::string path;               // cleaned
  std::string_view friendlyName;  // "Documents", "Téléchargements", "Bureau" or "Images"
};

struct HomeLayout {
  std::string home;  // cleaned; empty when the home folder cannot be found
  /// Documents, Downloads, Desktop, Pictures under their usual names in the
  /// home folder, each followed by where the user's settings put it, if
  /// elsewhere. Empty without a home folder.
  std::vector<PersonalFolder> personalFolders;
  std::string oneDrive;  // cleaned; empty when OneDrive is not set
};

/// Read afresh from the environment and the user's settings: USERPROFILE when
/// set, else the user's home.
HomeLayout currentHomeLayout();

/// The personal folders that exist, in order, then OneDrive's Documents,
/// Pictures and the OneDrive folder itself; each listed once.
std::vector<std::string> knownSearchRoots(const HomeLayout& layout = currentHomeLayout());

/// The folder in plain words: the friendly name of the personal folder holding
/// it, "Votre dossier personnel" for the home itself, its path relative to the
/// home, or its last element when it lies outside the home.
std::string friendlyFolder(std::string_view folder, const HomeLayout& layout = currentHomeLayout());

/// The roots with every link along them followed; a root that cannot be
/// resolved is left out.
std::vector<std::string> resolvedRoots(const std::vector<std::string>& roots);

/// Whether what `path` names, once every link along it is followed, lies in
/// one of `realRoots` (see resolvedRoots); false when it leads nowhere.
bool leadsInside(const std::string& path, const std::vector<std::string>& realRoots);

/// Where a path that the window asks to open really leads.
struct OpenTarget {
  /// The path, cleaned, is one of knownSearchRoots() or lies inside one, and
  /// so does what it names once its links are followed, if it names anything.
  bool inside = false;
  std::string real;  // the path with its links followed; empty when nothing is there
};
OpenTarget openTarget(std::string_view path);

/// Whether the path, cleaned, is one of knownSearchRoots() or lies inside one,
/// as written and once its links are followed (openTarget's `inside`).
bool pathInKnownRoots(std::string_view path);

/// The personal folders as the user's settings place them, cleaned and with
/// their friendly names, in the settings' order; left out is a folder set to
/// the home itself or to a folder around it (the desktop's way to say "none").
std::vector<PersonalFolder> placedPersonalFolders(const std::vector<platform::PersonalFolderLocation>& locations,
                                                  std::string_view home);

}  // namespace talverine
