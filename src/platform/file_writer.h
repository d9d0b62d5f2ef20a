#pragma once
// A file written piece by piece, such as a download.

#include <string>
#include <string_view>

namespace talverine::platform {

class FileWriter {
 public:
  FileWriter() = default;
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  /// Creates the file, or truncates it, for writing; a new file gets mode
  /// 0700 (owner only, executable) when `executable`, else 0600. The file is
  /// never inherited by programs this one starts. Empty on success.
  std::string open(const std::string& path, bool executable);
  /// Writes all of `data`; empty on success.
  std::string write(std::string_view data);
  /// Closes the file; empty when everything written has been accepted.
  std::string close();

 private:
  int fd_ = -1;
};

}  // namespace talverine::platform
