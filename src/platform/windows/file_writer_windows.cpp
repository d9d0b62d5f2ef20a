#include "platform/file_writer.h"
#include "platform/windows/win32.h"

namespace talverine::platform {

FileWriter::~FileWriter() {
  (void)close();  // a writer dropped half-way has already failed its caller
}

// Not inheritable: a program started meanwhile does not keep it open. The
// folder's permissions (the user's own profile) keep it to its owner.
Status FileWriter::open(const std::string& path, bool) {
  (void)close();
  const HANDLE h = CreateFileW(win::widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Error{win::lastErrorText()};
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return {};
}

Status FileWriter::write(std::string_view data) {
  if (handle_ == kClosed) return Error{win::errorText(ERROR_INVALID_HANDLE)};
  while (!data.empty()) {
    const DWORD chunk = data.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(data.size());
    DWORD written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(handle_), data.data(), chunk, &written, nullptr)) {
      return Error{win::lastErrorText()};
    }
    data.remove_prefix(written);
  }
  return {};
}

Status FileWriter::close() {
  if (handle_ == kClosed) return {};
  const BOOL closed = CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kClosed;
  if (!closed) return Error{win::lastErrorText()};
  return {};
}

}  // namespace talverine::platform
