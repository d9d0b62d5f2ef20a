/*
 * Fetches the update manifest from the support site through a streaming reader. The reader accepts
 * only status 200 and keeps at most 65536 bytes. The first JSON value of that text is then decoded
 * into UpdateInfo. updateInfoJson writes the record back for the interface.
 */
#include "update/update_info.h"

#include <nlohmann/json.hpp>

#include "core/json_body.h"
#include "core/support_site.h"

namespace talverine {
namespace {

constexpr size_t kManifestReadLimit = 65536;
constexpr std::string_view kNotJson = "manifeste illisible";

}  // namespace

nlohmann::ordered_json updateInfoJson(const UpdateInfo& info) {
  nlohmann::ordered_json out{{"version", info.version}, {"url", info.url}, {"sha256", info.sha256}};
  if (!info.notes.empty()) out["notes"] = info.notes;
  return out;
}

Expected<UpdateInfo> fetchUpdateInfo(const HttpsClient& client, const Settings& settings) {
  int status = 0;
  std::string body;
  const ResponseReader reader{
      [&](const ResponseHead& head) {
        status = head.status;
        // Returning false on any status other than 200 declines the body; the status is kept for
        // the "http N" error.
        return status == 200;
      },
      [&](std::string_view piece) {
        // The reader appends only the room left. For example, with 65000 bytes held, a 1000-byte
        // piece adds 536 bytes and the false return then stops the transfer.
        body.append(piece.substr(0, kManifestReadLimit - body.size()));
        return body.size() < kManifestReadLimit;
      },
  };
  const ExchangeOutcome exchange = client.get(supportUrl(settings, kManifestPath), reader);
  if (!exchange.transfer) return Error{exchange.transfer.error()};
  if (status != 200) return Error{"http " + std::to_string(status)};
  const auto value = parseFirstJsonValue(body);
  if (!value) return Error{std::string(kNotJson)};
  UpdateInfo info;
  const bool typed = JsonFields(*value)
                         .text("version", info.version)
                         .text("url", info.url)
                         .text("sha256", info.sha256)
                         .text("notes", info.notes)
                         .ok();
  // A key with the wrong type gives the same "unreadable" error as text that is not JSON.
  if (!typed) return Error{std::string(kNotJson)};
  return info;
}

}  // namespace talverine
