#include "core/file_paths.h"

#include <vector>

#include "core/text_case.h"
#include "platform/dir_walk.h"

namespace talverine {
namespace {

std::vector<std::string_view> elements(std::string_view rest) {
  std::vector<std::string_view> out;
  const char sep = platform::pathSeparator();
  while (!rest.empty()) {
    const size_t end = rest.find(sep);
    std::string_view part = rest.substr(0, end);
    if (!part.empty()) out.push_back(part);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

bool sameName(std::string_view a, std::string_view b) {
  return a == b || pathKey(a) == pathKey(b);
}

}  // namespace

std::string cleanPath(std::string_view path) {
  const char sep = platform::pathSeparator();
  std::string p(path);
  if (sep != '/') {
    for (char& c : p) c = c == '/' ? sep : c;
  }
  const size_t rootLength = platform::pathRootLength(p);
  const std::string root = p.substr(0, rootLength);
  const bool rooted = !root.empty() && root.back() == sep;

  std::vector<std::string_view> kept;
  for (std::string_view part : elements(std::string_view(p).substr(rootLength))) {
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
  return out.empty() ? "." : out;
}

std::string pathKey(std::string_view path) {
  return platform::pathCaseInsensitive() ? lowerCase(path) : std::string(path);
}

bool pathWithin(std::string_view path, std::string_view folder) {
  const std::string p = pathKey(path);
  std::string f = pathKey(folder);
  if (p == f) return true;
  if (f.empty() || f.back() != platform::pathSeparator()) f += platform::pathSeparator();
  return p.starts_with(f);
}

std::optional<std::string> relativePath(std::string_view base, std::string_view target) {
  const size_t baseRoot = platform::pathRootLength(base);
  const size_t targetRoot = platform::pathRootLength(target);
  if (!sameName(base.substr(0, baseRoot), target.substr(0, targetRoot))) return std::nullopt;
  const auto from = elements(base.substr(baseRoot));
  const auto to = elements(target.substr(targetRoot));
  size_t common = 0;
  while (common < from.size() && common < to.size() && sameName(from[common], to[common])) ++common;

  std::string out;
  const auto add = [&](std::string_view part) {
    if (!out.empty()) out += platform::pathSeparator();
    out += part;
  };
  for (size_t i = common; i < from.size(); ++i) add("..");
  for (size_t i = common; i < to.size(); ++i) add(to[i]);
  return out.empty() ? "." : out;
}

std::string lastElement(std::string_view path) {
  const size_t root = platform::pathRootLength(path);
  const auto parts = elements(path.substr(root));
  return parts.empty() ? std::string(path) : std::string(parts.back());
}

std::string parentPath(std::string_view path) {
  const size_t cut = path.rfind(platform::pathSeparator());
  if (cut == std::string_view::npos) return ".";
  return cleanPath(path.substr(0, std::max(cut, platform::pathRootLength(path))));
}

}  // namespace talverine
