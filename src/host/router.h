#pragma once
// The route table: exact paths, each with its gate flag, its body limit and
// its handler; every other path goes to the static file server.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/http.h"
#include "host/app.h"

namespace talverine {

using Handler = std::function<Reply(App&, const Request&)>;

struct Route {
  std::string path;
  bool gated = true;
  size_t bodyLimit = 0;  // bytes of body read for the handler; 0 reads none
  Handler handler;
};

class Router {
 public:
  /// `routes` in registration order; `fallback` serves every other path.
  Router(std::vector<Route> routes, Route fallback);
  const Route& match(std::string_view path) const;

 private:
  std::vector<Route> routes_;
  Route fallback_;
};

/// The application's table.
Router appRouter();

/// The session gate: a refusal for a request that may not pass, else nothing.
std::optional<Reply> sessionRefusal(const App& app, const Request& req);

/// The Set-Cookie value that gives the window its session for one more hour.
std::string sessionCookie(const App& app);

/// The five security headers set on every response.
const std::vector<std::pair<std::string, std::string>>& securityHeaders();

}  // namespace talverine
