/*
 * Implements lexical path handling for POSIX and Windows styles without touching the disk. Each
 * operation first measures the path's root with pathRootLength, which for Windows recognises
 * drive, share and verbatim "\\?\" prefixes. It then splits the rest into non-empty elements, and
 * cleanPath, relativePath and lastElement all work on that root-plus-elements split. Names are
 * compared through pathKey, which lower-cases only Windows paths, so sameName and pathWithin
 * ignore letter case there.
 */
#include "core/file_paths.h"

#include <vector>

#include "core/text_case.h"

namespace talverine {
namespace {

// Empty parts are dropped, so "a//b/" gives {"a", "b"} and an empty or all-separator text gives
// none. The views point into the caller's text, which must outlive the result.
std::vector<std::string_view> elements(std::string_view rest, char sep) {
  std::vector<std::string_view> out;
  while (!rest.empty()) {
    const size_t end = rest.find(sep);
    std::string_view part = rest.substr(0, end);
    if (!part.empty()) out.push_back(part);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

// Identical text matches without building two lower-cased copies.
bool sameName(std::string_view a, std::string_view b, PathStyle style) {
  return a == b || pathKey(a, style) == pathKey(b, style);
}

// "C:\" (3) or the drive-relative "C:" (2) at the start; 0 when neither.
size_t driveRootLength(std::string_view p) {
  const bool letter = p.size() >= 2 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
  if (!letter || p[1] != ':') return 0;
  return p.size() >= 3 && p[2] == '\\' ? 3 : 2;
}

// "server\share\" at the start of what follows "\\": through the separator
// after the share, or the whole text when nothing follows it.
size_t shareLength(std::string_view p) {
  // For "srv\share\x", the server ends at 3 and the share at 9, giving 10, which covers
  // "srv\share\". For "srv" alone, the whole text is the root.
  const size_t server = p.find('\\');
  if (server == std::string_view::npos) return p.size();
  const size_t share = p.find('\\', server + 1);
  return share == std::string_view::npos ? p.size() : share + 1;
}

size_t windowsRootLength(std::string_view p) {
  constexpr std::string_view kVerbatim = "\\\\?\\";
  constexpr std::string_view kVerbatimShare = "UNC\\";
  if (p.starts_with(kVerbatim)) {
    const std::string_view rest = p.substr(kVerbatim.size());
    if (rest.starts_with(kVerbatimShare)) {
      // For "\\?\UNC\srv\share\x", the root is 4 + 4 + 10 = 18 characters, through the separator
      // after the share.
      return kVerbatim.size() + kVerbatimShare.size() + shareLength(rest.substr(kVerbatimShare.size()));
    }
    return kVerbatim.size() + driveRootLength(rest);
  }
  // A plain share such as "\\srv\share" gives 2 + 9 = 11, the whole text.
  if (p.starts_with("\\\\")) return 2 + shareLength(p.substr(2));
  if (const size_t drive = driveRootLength(p)) return drive;
  // A single leading backslash is rooted on the current drive; anything else is relative.
  return p.starts_with('\\') ? 1 : 0;
}

}  // namespace

char pathSeparator(PathStyle style) {
  return style == PathStyle::windows ? '\\' : '/';
}

size_t pathRootLength(std::string_view path, PathStyle style) {
  if (style == PathStyle::windows) return windowsRootLength(path);
  return path.starts_with('/') ? 1 : 0;
}

std::string cleanPath(std::string_view path, PathStyle style) {
  const char sep = pathSeparator(style);
  std::string p(path);
  if (sep != '/') {
    // Windows also accepts '/', so it is rewritten before the root is measured.
    for (char& c : p) c = c == '/' ? sep : c;
  }
  const size_t rootLength = pathRootLength(p, style);
  std::string root = p.substr(0, rootLength);
  // A share, or a verbatim path, has no current folder to be relative to:
  // "\\server\share" is the share's top folder, written with its separator.
  if (style == PathStyle::windows && root.starts_with("\\\\") && root.back() != sep) root += sep;
  // Only a root ending in the separator stops ".." from climbing. A drive-relative "C:" is not
  // rooted, so "C:..\x" keeps its "..".
  const bool rooted = !root.empty() && root.back() == sep;

  std::vector<std::string_view> kept;
  for (std::string_view part : elements(std::string_view(p).substr(rootLength), sep)) {
    if (part == ".") continue;
    if (part != "..") {
      kept.push_back(part);
    } else if (!kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else if (!rooted) {
      kept.push_back(part);  // a relative path may climb above its start
    }
  }
  std::string out = root;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += sep;
    out += kept[i];
  }
  // A relative path that cancels out, such as "a/..", becomes "."; a root alone is returned as it
  // is.
  return out.empty() ? "." : out;
}

std::string pathKey(std::string_view path, PathStyle style) {
  return style == PathStyle::windows ? lowerCase(path) : std::string(path);
}

bool pathWithin(std::string_view path, std::string_view folder, PathStyle style) {
  const char sep = pathSeparator(style);
  const std::string p = pathKey(path, style);
  std::string f = pathKey(folder, style);
  if (p == f) return true;
  // The separator is appended so that "/ab" is not counted inside "/a". A folder already ending in
  // one, such as "/", is used as it is.
  if (f.empty() || f.back() != sep) f += sep;
  return p.starts_with(f);
}

std::optional<std::string> relativePath(std::string_view base, std::string_view target, PathStyle style) {
  const char sep = pathSeparator(style);
  const size_t baseRoot = pathRootLength(base, style);
  const size_t targetRoot = pathRootLength(target, style);
  // Roots are compared by key, so "C:\" matches "c:\". A different drive, or a relative path
  // against an absolute one, gives nothing.
  if (!sameName(base.substr(0, baseRoot), target.substr(0, targetRoot), style)) return std::nullopt;
  const auto from = elements(base.substr(baseRoot), sep);
  const auto to = elements(target.substr(targetRoot), sep);
  size_t common = 0;
  while (common < from.size() && common < to.size() && sameName(from[common], to[common], style)) ++common;

  std::string out;
  const auto add = [&](std::string_view part) {
    if (!out.empty()) out += sep;
    out += part;
  };
  // Each base element past the common part becomes one "..", then the target's remaining elements
  // follow. For example, base "/a/b/c" and target "/a/d" give "../../d".
  for (size_t i = common; i < from.size(); ++i) add("..");
  for (size_t i = common; i < to.size(); ++i) add(to[i]);
  return out.empty() ? "." : out;
}

std::string lastElement(std::string_view path, PathStyle style) {
  const size_t root = pathRootLength(path, style);
  const auto parts = elements(path.substr(root), pathSeparator(style));
  // A root alone, such as "/" or "C:\", has no elements and is returned whole.
  return parts.empty() ? std::string(path) : std::string(parts.back());
}

std::string parentPath(std::string_view path, PathStyle style) {
  const size_t cut = path.rfind(pathSeparator(style));
  // With no separator, the parent is the current folder.
  if (cut == std::string_view::npos) return ".";
  // The cut never falls short of the root, so "/a" yields "/" and "C:\a" yields "C:\".
  return cleanPath(path.substr(0, std::max(cut, pathRootLength(path, style))), style);
}

}  // namespace talverine
