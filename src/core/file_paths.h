#pragma once
// Lexical path rules of the user's files, written once for both path styles:
// cleaning, comparing, relative paths. Every function takes the style, this
// system's by default, so that Windows paths are tested here too.

#include <optional>
#include <string>
#include <string_view>

#include "platform/dir_walk.h"

namespace talverine {

using platform::PathStyle;

/// The separator written between path elements: '/' or '\\'.
char pathSeparator(PathStyle style = platform::nativePathStyle());
/// Length of the root at the start of a cleaned path: "/" for POSIX; "C:\\",
/// "C:", "\\", "\\\\server\\share\\" or "\\\\?\\C:\\" for Windows; 0 for a
/// relative path.
size_t pathRootLength(std::string_view path, PathStyle style = platform::nativePathStyle());
/// The path with the style's separator throughout, repeated separators
/// merged and "." and ".." elements resolved without looking at the disk; "."
/// when nothing is left of a relative path. ".." never climbs above a root; a
/// Windows share's root always ends with its separator.
std::string cleanPath(std::string_view path, PathStyle style = platform::nativePathStyle());
/// The text by which paths are compared: lower-cased where the file system
/// ignores letter case, unchanged where it does not.
std::string pathKey(std::string_view path, PathStyle style = platform::nativePathStyle());
/// Whether the cleaned `path` is the cleaned `folder` or lies inside it.
bool pathWithin(std::string_view path, std::string_view folder, PathStyle style = platform::nativePathStyle());
/// The lexical path of the cleaned `target` relative to the cleaned `base`
/// ("." when equal, ".." elements when outside); nothing when the two do not
/// share their root.
std::optional<std::string> relativePath(std::string_view base, std::string_view target,
                                        PathStyle style = platform::nativePathStyle());
/// The last element of a cleaned path ("b" for "/a/b").
std::string lastElement(std::string_view path, PathStyle style = platform::nativePathStyle());
/// The cleaned path without its last element.
std::string parentPath(std::string_view path, PathStyle style = platform::nativePathStyle());

}  // namespace talverine
