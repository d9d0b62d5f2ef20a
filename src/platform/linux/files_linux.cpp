#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/random.h"

namespace talverine::platform {
namespace {

std::string errnoText() { return std::strerror(errno); }

std::string writeAll(int fd, std::string_view data) {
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
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

std::string makeDirs(const std::string& path) {
  if (path.empty()) return "chemin vide";
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return partial + ": " + errnoText();
  }
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return path + ": " + errnoText();
  if (!S_ISDIR(st.st_mode)) return path + ": n’est pas un dossier";
  return {};
}

std::string writeFileWhole(const std::string& path, std::string_view data) {
  unsigned char salt[6];
  if (!randomBytes(salt, sizeof salt)) return "source aléatoire indisponible";
  std::string temp = path + ".tmp-";
  for (const unsigned char b : salt) {
    temp += "0123456789abcdef"[b >> 4];
    temp += "0123456789abcdef"[b & 15];
  }
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return temp + ": " + errnoText();
  std::string err = writeAll(fd, data);
  if (err.empty() && ::fsync(fd) != 0) err = errnoText();
  if (::close(fd) != 0 && err.empty()) err = errnoText();
  if (err.empty() && ::rename(temp.c_str(), path.c_str()) != 0) err = errnoText();
  if (!err.empty()) {
    ::unlink(temp.c_str());
    return path + ": " + err;
  }
  return {};
}

std::string appendToFile(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return errnoText();
  std::string err = writeAll(fd, text);
  ::close(fd);
  return err;
}

std::optional<std::string> readFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

}  // namespace talverine::platform
