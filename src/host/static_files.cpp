/*
 * Answers each path that no route claims from the embedded file map, with a content type taken
 * from the extension.
 */
#include "host/static_files.h"

#include "core/text.h"
#include "host/static_tree.h"

namespace talverine {
namespace {

std::string contentTypeFor(std::string_view path) {
  // The last dot in the whole path decides, case-insensitively: "/assets/LOGO.PNG" gives
  // image/png, and a path with no dot gives application/octet-stream.
  const size_t dot = path.rfind('.');
  const std::string ext = dot == std::string_view::npos ? "" : asciiLower(path.substr(dot));
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  return "application/octet-stream";
}

}  // namespace

Reply handleStaticFile(App&, const Request& req) {
  if (req.method != "GET" && req.method != "HEAD") return methodNotAllowed();
  // The home page has a single address: /index.html is sent on to / with a 301.
  if (req.path == "/index.html") {
    Reply r;
    r.status = 301;
    r.headers.emplace_back("Location", "/");
    return r;
  }
  std::string path = req.path;
  // "/" becomes "/index.html", and "/help/" becomes "/help/index.html".
  if (path.empty() || path.back() == '/') path += "index.html";
  const auto& files = staticFiles();
  const auto it = files.find(path);
  if (it == files.end()) return textReply(404, "Page introuvable");
  return Reply{200, contentTypeFor(path), std::string(it->second), {}};
}

}  // namespace talverine
