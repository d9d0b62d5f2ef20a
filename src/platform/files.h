#pragma once
// Files the program writes, moves and reads.

#include <optional>
#include <string>
#include <string_view>

#include "platform/expected.h"

namespace talverine::platform {

/// Creates a folder and its missing parents, owner-only (0700).
Status makeDirs(const std::string& path);
/// Replaces a file whole and atomically: a sibling temporary file is written
/// owner-only (0600), flushed to disk and renamed over the target, so a crash
/// leaves either the old or the new content.
Status writeFileWhole(const std::string& path, std::string_view data);
/// Removes what writeFileWhole(`path`) leaves behind when the program ends
/// in the middle of a write: its temporary siblings. Nothing else is touched.
void removeWriteLeftovers(const std::string& path);
/// Appends text in one write to a file opened in append mode (created 0600).
Status appendToFile(const std::string& path, std::string_view text);
/// Removes a file; one that is not there counts as removed.
Status removeFile(const std::string& path);
/// Gives the file at `from` the name `to`, replacing a file already there.
Status renameFile(const std::string& from, const std::string& to);
/// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> readFileText(const std::string& path);
/// The first `n` bytes of a file (fewer when it is shorter), or nothing when
/// it cannot be read.
std::optional<std::string> readFileStart(const std::string& path, size_t n);
/// Joins two path parts with the platform's separator.
std::string joinPath(std::string_view a, std::string_view b);

}  // namespace talverine::platform
