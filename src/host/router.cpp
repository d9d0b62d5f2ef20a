/*
 * Matches paths to routes and holds the session gate, the session cookie and the shared security
 * headers used on replies.
 */
#include "host/router.h"

#include "core/query.h"
#include "host/token.h"

namespace talverine {
namespace {

constexpr std::string_view kAccessDenied = "Accès refusé";
constexpr std::string_view kRequestRefused = "Requête refusée";
constexpr std::string_view kSessionCookie = "mv_talverine";

}  // namespace

Router::Router(std::vector<Route> routes, Route fallback)
    : routes_(std::move(routes)), fallback_(std::move(fallback)) {}

// A linear scan in registration order with exact equality and no prefix or pattern, so
// "/api/profile/" goes to the fallback.
const Route& Router::match(std::string_view path) const {
  for (const auto& r : routes_) {
    if (r.path == path) return r;
  }
  return fallback_;
}

std::optional<Reply> sessionRefusal(const App& app, const Request& req) {
  // Browsers send one Cookie header; the first value of our cookie counts.
  const auto cookie = cookieValue(req.header("Cookie"), kSessionCookie);
  // No cookie, or a value that differs from the session token, gets 403 before the method is even
  // looked at.
  if (!cookie || !tokenMatches(*cookie, app.token)) return textReply(403, kAccessDenied);
  // Methods other than GET and HEAD also need X-Morvelan-Local to be exactly "1"; "true" or an
  // absent header is refused.
  if (req.method != "GET" && req.method != "HEAD" && req.header("X-Morvelan-Local") != "1") {
    return textReply(403, kRequestRefused);
  }
  return std::nullopt;
}

std::string sessionCookie(const App& app) {
  // Max-Age of 3600 seconds is one hour; HttpOnly keeps page scripts from reading the token.
  return std::string(kSessionCookie) + "=" + app.token + "; Path=/; Max-Age=3600; HttpOnly; SameSite=Strict";
}

const std::vector<std::pair<std::string, std::string>>& securityHeaders() {
  static const std::vector<std::pair<std::string, std::string>> headers{
      {"X-Content-Type-Options", "nosniff"},
      {"X-Frame-Options", "DENY"},
      {"Referrer-Policy", "no-referrer"},
      {"Cache-Control", "no-store"},
      {"Content-Security-Policy",
       "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'self'; "
       "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'self'"},
  };
  // The list is built once, on the first call, and the same vector is returned each time after.
  return headers;
}

}  // namespace talverine
