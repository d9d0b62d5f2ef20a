/*
 * Linux file operations on raw descriptors opened close-on-exec and owner-only. writeFileWhole
 * writes a fresh temporary sibling named by temp_siblings, syncs and closes it, then renames it
 * over the target; removeWriteLeftovers clears such siblings left by an interrupted run. The other
 * helpers each wrap one system call and turn errno into the message.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dir_walk.h"
#include "platform/files.h"
#include "platform/temp_siblings.h"

namespace talverine::platform {
namespace {

std::string errnoText() {
  return std::strerror(errno);
}

// Empty when all was written, else the error.
std::string writeAll(int fd, std::string_view data) {
  // Loops because write may accept only part of the data; on EINTR the same bytes are tried again.
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errnoText();
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

}  // namespace

std::string joinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out(a);
  // A slash is added only when a lacks one: joinPath("a/", "b") and joinPath("a", "b") both give
  // "a/b".
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

Status makeDirs(const std::string& path) {
  if (path.empty()) return Error{"chemin vide"};
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // The search starts past pos, so a leading slash is skipped: for "/x/y" the prefixes are "/x",
    // then the whole "/x/y" once find returns npos. EEXIST at any step is tolerated.
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return Error{partial + ": " + errnoText()};
  }
  struct stat st {};
  // EEXIST may stand for a file rather than a folder, so the final stat checks what the whole path
  // is.
  if (::stat(path.c_str(), &st) != 0) return Error{path + ": " + errnoText()};
  if (!S_ISDIR(st.st_mode)) return Error{path + ": n’est pas un dossier"};
  return {};
}

Status writeFileWhole(const std::string& path, std::string_view data) {
  const Expected<std::string> tempName = temp_siblings::newName(path);
  if (!tempName) return Error{tempName.error()};
  const std::string& temp = *tempName;
  // O_EXCL refuses a name that already exists, so this write never shares its temporary with
  // another.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Error{temp + ": " + errnoText()};
  std::string err = writeAll(fd, data);
  // Each step runs only while no earlier one failed and the first error is kept; close still runs
  // after a failed write or fsync.
  if (err.empty() && ::fsync(fd) != 0) err = errnoText();
  if (::close(fd) != 0 && err.empty()) err = errnoText();
  if (err.empty() && ::rename(temp.c_str(), path.c_str()) != 0) err = errnoText();
  if (!err.empty()) {
    ::unlink(temp.c_str());
    return Error{path + ": " + err};
  }
  return {};
}

void removeWriteLeftovers(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare name is looked for in the current folder; otherwise the folder part keeps its trailing
  // slash.
  if (slash == std::string::npos) return temp_siblings::removeAll(".", path);
  temp_siblings::removeAll(path.substr(0, slash + 1), std::string_view(path).substr(slash + 1));
}

Status appendToFile(const std::string& path, std::string_view text) {
  // O_APPEND makes the single writeAll land at the end even when another process appends to the
  // same file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return Error{errnoText()};
  const std::string err = writeAll(fd, text);
  ::close(fd);
  if (!err.empty()) return Error{err};
  return {};
}

Status removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Error{path + ": " + errnoText()};
  return {};
}

Status renameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return Error{to + ": " + errnoText()};
  return {};
}

std::optional<std::string> readFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // Only bad() counts as failure: copying to the end of the file is the normal way out.
  if (in.bad()) return std::nullopt;
  return out.str();
}

std::optional<std::string> readFileStart(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  if (in.bad()) return std::nullopt;
  // gcount is the number of bytes actually read, which trims the buffer for a file shorter than n.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace talverine::platform
