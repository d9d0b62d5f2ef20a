#pragma once
// The two plain records at the HTTP boundary. The server adapter fills a
// Request and sends back a Reply; handlers never see the HTTP library.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talverine {

struct Request {
  std::string method;
  std::string path;   // decoded path, without the query
  std::string query;  // raw query text after '?', still encoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;            // at most the route's body limit
  bool bodyTruncated = false;  // more bytes came than the limit allowed

  /// First value of a header, names compared without regard to letter case.
  std::string header(std::string_view name) const;
  /// First value of a query key (decoded), empty when absent.
  std::string queryValue(std::string_view key) const;
};

struct Reply {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

/// A status-200 JSON answer of a record (keys in field order).
Reply jsonReply(const nlohmann::ordered_json& value);
/// A status-200 JSON answer of a free-form object (keys sorted).
Reply jsonReply(const nlohmann::json& value);
/// A plain-text refusal: the message and a line feed. Its "nosniff" comes
/// with the security headers that the server sets on every answer.
Reply textReply(int status, std::string_view message);

inline constexpr std::string_view kMethodNotAllowed = "Méthode non autorisée";
inline constexpr std::string_view kInvalidData = "Données invalides";

Reply methodNotAllowed();
Reply invalidData();

}  // namespace talverine
