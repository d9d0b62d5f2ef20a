/*
 * TempDir creates a unique folder under the system temp directory with mkdtemp when constructed,
 * and deletes it with everything inside when destroyed. operator/ builds paths within it, and
 * write, read and exists act on those paths. Copying is disabled, since two copies would both
 * remove the same folder.
 */
#pragma once
// A scratch folder for tests that read and write files, removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace talverine::testing {

class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "talverine-unit-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in templ's own buffer, so templ holds the created path only when
    // the call succeeds.
    if (::mkdtemp(templ.data())) path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps remove_all from throwing inside the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

  void write(const std::string& rel, const std::string& content) const {
    std::ofstream(*this / rel, std::ios::binary) << content;
  }
  // Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
  std::string read(const std::string& rel) const {
    std::ifstream in(*this / rel, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool exists(const std::string& rel) const { return std::filesystem::exists(*this / rel); }

 private:
  std::string path_;
};

}  // namespace talverine::testing
