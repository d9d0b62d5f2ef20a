#pragma once
// Where the user's settings put the personal folders (Documents, Downloads,
// Desktop, Pictures): the desktop's user-dirs file on Linux, the Known Folders
// on Windows. Raw paths, as the system gives them: the path rules (cleaning,
// what lies around the home) are applied above, in core/personal_folders.

#include <string>
#include <vector>

namespace talverine::platform {

enum class PersonalFolderKind { documents, downloads, desktop, pictures };

struct PersonalFolderLocation {
  PersonalFolderKind kind;
  std::string path;  // absolute, not cleaned
};

/// The personal folders that the user's settings name, in their order;
/// nothing for a folder they do not name, or when there are no settings.
/// `home` is the user's home folder, for settings written relative to it.
std::vector<PersonalFolderLocation> personalFolderLocations(const std::string& home);

}  // namespace talverine::platform
