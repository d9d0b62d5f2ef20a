/*
 * Holds a per-user instance lock on a file. acquire opens or creates the file with an owner-only
 * access list and shares it for reading only. It then takes a non-blocking exclusive lock on one
 * byte far past the content. Both a sharing violation and a lock violation are reported as
 * kLockHeldElsewhere. While the lock is held, replaceContent truncates and rewrites the file
 * through the same handle and flushes it. The destructor closes the handle.
 */
#include <memory>
#include <vector>

#include "platform/instance_lock.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

// The lock covers one byte far past any content, so readers of the content
// are never held up by it.
constexpr DWORD kLockedOffsetHigh = 0x7fffffff;

// A security descriptor whose protected access list grants the current user
// alone; what inherits from the data folder plays no part.
class OwnerOnly {
 public:
  // GetTokenInformation is called twice, the first time only to learn the size of the TOKEN_USER
  // record. The access list is sized for its header plus one allowed entry holding this SID. The
  // descriptor points into user_ and acl_, so this object must outlive every use of it.
  bool build() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user_.resize(size);
    const BOOL read = GetTokenInformation(token, TokenUser, user_.data(), size, &size);
    CloseHandle(token);
    if (!read) return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
    auto* acl = reinterpret_cast<PACL>(acl_.data());
    return InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
           AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) &&
           InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
           SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  }
  // Meaningful only after build() succeeded and while this object lives. The handle it is used for
  // is not inheritable.
  SECURITY_ATTRIBUTES attributes() { return {sizeof(SECURITY_ATTRIBUTES), &descriptor_, FALSE}; }

 private:
  std::vector<unsigned char> user_;
  std::vector<unsigned char> acl_;
  SECURITY_DESCRIPTOR descriptor_{};
};

HANDLE handleOf(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (handle_ != -1) CloseHandle(handleOf(handle_));
}

Status InstanceLock::acquire(const std::string& path) {
  OwnerOnly owner;
  if (!owner.build()) return Error{path + ": " + win::lastErrorText()};
  SECURITY_ATTRIBUTES security = owner.attributes();
  // The descriptor applies only when OPEN_ALWAYS creates the file. An existing file keeps its own
  // access list.
  const HANDLE file = CreateFileW(win::widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &security,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Another holder opened it without write sharing for the others.
    if (GetLastError() == ERROR_SHARING_VIOLATION) return Error{std::string(kLockHeldElsewhere)};
    return Error{path + ": " + win::lastErrorText()};
  }
  OVERLAPPED range{};
  range.OffsetHigh = kLockedOffsetHigh;
  // Locks the single byte at offset 0x7fffffff00000000. LOCKFILE_FAIL_IMMEDIATELY makes a lock
  // held by someone else fail at once with ERROR_LOCK_VIOLATION instead of waiting.
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range)) {
    const DWORD err = GetLastError();
    CloseHandle(file);
    if (err == ERROR_LOCK_VIOLATION) return Error{std::string(kLockHeldElsewhere)};
    return Error{path + ": " + win::errorText(err)};
  }
  // The handle is stored only after both the open and the lock succeeded. On failure the file was
  // already closed above and handle_ keeps its previous value.
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return {};
}

Status InstanceLock::replaceContent(std::string_view content) {
  if (handle_ == -1) return Error{"verrou non tenu"};
  const HANDLE file = handleOf(handle_);
  LARGE_INTEGER start{};
  // Rewinding and cutting the file to zero length first means shorter new content leaves nothing
  // of the old behind.
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) return Error{win::lastErrorText()};
  while (!content.empty()) {
    DWORD written = 0;
    if (!WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr)) {
      return Error{win::lastErrorText()};
    }
    content.remove_prefix(written);
  }
  if (!FlushFileBuffers(file)) return Error{win::lastErrorText()};
  return {};
}

}  // namespace talverine::platform
