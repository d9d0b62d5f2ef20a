/*
 * Environment access through getenv; the home folder is $HOME when set and non-empty, else the
 * password entry of the real user id.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/env.h"

namespace talverine::platform {

std::optional<std::string> envVar(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string envOrEmpty(std::string_view name) {
  return envVar(name).value_or("");
}

std::string userHome() {
  if (auto home = envVar("HOME"); home && !home->empty()) return *home;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buf[4096];
  // An entry that does not fit the 4096-byte buffer makes getpwuid_r fail, and the home is then
  // empty.
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return {};
}

}  // namespace talverine::platform
