#pragma once
// Files the program writes. Errors come back as text, empty on success.

#include <optional>
#include <string>
#include <string_view>

namespace talverine::platform {

/// Creates a folder and its missing parents, owner-only (0700).
std::string makeDirs(const std::string& path);
/// Replaces a file whole and atomically: a sibling temporary file is written
/// owner-only (0600), flushed to disk and renamed over the target, so a crash
/// leaves either the old or the new content.
std::string writeFileWhole(const std::string& path, std::string_view data);
/// Removes what writeFileWhole(`path`) leaves behind when the program ends
/// in the middle of a write: its temporary siblings. Nothing else is touched.
void removeWriteLeftovers(const std::string& path);
/// Removes a file; empty on success or when it was already gone.
std::string removeFile(const std::string& path);
/// Appends text in one write to a file opened in append mode (created 0600).
std::string appendToFile(const std::string& path, std::string_view text);
/// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> readFileText(const std::string& path);
/// Joins two path parts with the platform's separator.
std::string joinPath(std::string_view a, std::string_view b);

}  // namespace talverine::platform
