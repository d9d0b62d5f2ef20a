#pragma once
// Lexical path rules of the user's files, written once over the platform's
// separator and letter-case rule: cleaning, comparing, relative paths.

#include <optional>
#include <string>
#include <string_view>

namespace talverine {

/// The path with the platform's separator throughout, repeated separators
/// merged and "." and ".." elements resolved without looking at the disk; "."
/// when nothing is left of a relative path.
std::string cleanPath(std::string_view path);
/// The text by which paths are compared: lower-cased where the file system
/// ignores letter case, unchanged where it does not.
std::string pathKey(std::string_view path);
/// Whether the cleaned `path` is the cleaned `folder` or lies inside it.
bool pathWithin(std::string_view path, std::string_view folder);
/// The lexical path of the cleaned `target` relative to the cleaned `base`
/// ("." when equal, ".." elements when outside); nothing when the two do not
/// share their root.
std::optional<std::string> relativePath(std::string_view base, std::string_view target);
/// The last element of a cleaned path ("b" for "/a/b").
std::string lastElement(std::string_view path);
/// The cleaned path without its last element.
std::string parentPath(std::string_view path);

}  // namespace talverine
