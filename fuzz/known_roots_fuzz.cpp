// Whether a path lies in the user's personal folders, on any path written
// from inside Documents: the answer must agree with where the cleaned path
// really points among the folders made here. Also reads any user-dirs text.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_paths.h"
#include "core/personal_folders.h"
#include "platform/linux/user_dirs.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string gHome;
std::vector<std::string> gRoots;

// Inside the folder or the folder itself, by plain text comparison.
bool inside(const std::string& clean, const std::string& root) {
  return clean == root || clean.starts_with(root + "/");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const talverine::testing::TempDir home;  // removed at exit
  gHome = home.path();
  // Downloads and Desktop are left out: a personal folder that does not exist is no root.
  for (const char* name : {"Documents", "Pictures"}) {
    gRoots.push_back(gHome + "/" + name);
    fs::create_directories(gRoots.back() + "/Factures");
  }
  fs::create_directories(gHome + "/Documents2");
  ::setenv("HOME", gHome.c_str(), 1);
  for (const char* name : {"USERPROFILE", "OneDrive", "OneDriveCommercial", "XDG_CONFIG_HOME"}) ::unsetenv(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = gRoots.front() + "/" + text;
  const std::string clean = talverine::cleanPath(path);
  bool expected = false;
  for (const std::string& root : gRoots) expected = expected || inside(clean, root);
  if (talverine::pathInKnownRoots(path) != expected) std::abort();
  talverine::friendlyFolder(path);

  // Any user-dirs text, through the reading and the rules above it.
  for (const auto& folder : talverine::placedPersonalFolders(talverine::platform::parseUserDirs(text, gHome), gHome)) {
    if (folder.path.empty() || talverine::cleanPath(folder.path) != folder.path) std::abort();
    if (talverine::pathWithin(gHome, folder.path)) std::abort();  // never the home or a folder around it
  }
  return 0;
}
