#pragma once
// A file written piece by piece, such as a download.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/expected.h"

namespace talverine::platform {

class FileWriter {
 public:
  FileWriter() = default;
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  /// Creates the file, or truncates it, for writing; a new file gets mode
  /// 0700 (owner only, executable) when `executable`, else 0600. The file is
  /// never inherited by programs this one starts.
  Status open(const std::string& path, bool executable);
  /// Writes all of `data`.
  Status write(std::string_view data);
  /// Closes the file; fails when something written was not accepted.
  Status close();

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;  // the system's handle of the open file
};

}  // namespace talverine::platform
