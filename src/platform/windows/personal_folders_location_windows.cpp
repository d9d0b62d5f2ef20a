#include "platform/personal_folders_location.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

// The Known Folder identifiers (KnownFolders.h), written here so that no
// import library is needed for them.
constexpr GUID kDocuments{0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};
constexpr GUID kDownloads{0x374DE290, 0x123F, 0x4565, {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}};
constexpr GUID kDesktop{0xB4BFCC3A, 0xDB2C, 0x424C, {0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41}};
constexpr GUID kPictures{0x33E28130, 0x4E1E, 0x4676, {0x83, 0x5A, 0x98, 0x39, 0x5C, 0x3B, 0xC3, 0xBB}};

constexpr DWORD kDontVerify = 0x00004000;  // KF_FLAG_DONT_VERIFY: a folder that is not there is still named

struct KnownFolder {
  PersonalFolderKind kind;
  const GUID* id;
};

}  // namespace

// Where Windows puts each folder, moved by the user or by OneDrive's backup
// included. The shell allocates every answer, even a failed one, and the
// caller frees it.
std::vector<PersonalFolderLocation> personalFolderLocations(const std::string&) {
  using GetPath = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, wchar_t**);
  using FreeMemory = void(WINAPI*)(void*);
  static const auto getPath = win::bound<GetPath>(L"shell32.dll", "SHGetKnownFolderPath");
  static const auto freeMemory = win::bound<FreeMemory>(L"ole32.dll", "CoTaskMemFree");
  if (!getPath || !freeMemory) return {};
  const KnownFolder folders[] = {{PersonalFolderKind::documents, &kDocuments},
                                 {PersonalFolderKind::downloads, &kDownloads},
                                 {PersonalFolderKind::desktop, &kDesktop},
                                 {PersonalFolderKind::pictures, &kPictures}};
  std::vector<PersonalFolderLocation> found;
  for (const KnownFolder& folder : folders) {
    wchar_t* path = nullptr;
    const HRESULT result = getPath(*folder.id, kDontVerify, nullptr, &path);
    if (SUCCEEDED(result) && path && *path) found.push_back({folder.kind, win::utf8(path)});
    freeMemory(path);
  }
  return found;
}

}  // namespace talverine::platform
