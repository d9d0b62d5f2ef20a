#include "desk/file_search_api.h"

#include <nlohmann/json.hpp>

#include "core/file_paths.h"
#include "core/json_body.h"
#include "core/personal_folders.h"
#include "desk/file_search.h"
#include "platform/dir_walk.h"
#include "platform/shell.h"

namespace talverine {
namespace {

constexpr std::string_view kQueryTooShort = "Écrivez au moins deux lettres ou un mot dont vous vous souvenez.";
constexpr std::string_view kOutsidePersonalFolders =
    "Je n’ouvre que les fichiers que vous avez vous-même retrouvés dans vos dossiers personnels.";
constexpr std::string_view kNoLongerThere = "Ce fichier n’est plus disponible à cet endroit.";
constexpr std::string_view kOpenFailed = "Je n’ai pas réussi à ouvrir ce fichier.";

// The one string member of a POST body, or nothing when the body is refused.
std::optional<std::string> postedText(const Request& req, std::string_view member) {
  const auto body = readJsonBody(req);
  if (!body) return std::nullopt;
  std::string value;
  if (!JsonFields(*body).text(member, value).ok()) return std::nullopt;
  return value;
}

Reply refusal(std::string_view message) {
  return jsonReply(nlohmann::json{{"ok", false}, {"message", message}});
}

}  // namespace

Reply handleFileSearch(const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  const auto query = postedText(req, "query");
  if (!query) return invalidData();
  if (!searchQueryLongEnough(*query)) return refusal(kQueryTooShort);
  auto hits = nlohmann::ordered_json::array();
  for (const FileHit& hit : searchUserFiles(*query)) hits.push_back(toJson(hit));
  // A free-form answer: its keys in sorted order, the hits as records.
  nlohmann::ordered_json answer;
  answer["count"] = hits.size();
  answer["hits"] = std::move(hits);
  answer["ok"] = true;
  return jsonReply(answer);
}

Reply handleFileOpen(const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  const auto path = postedText(req, "path");
  if (!path) return invalidData();
  const OpenTarget target = openTarget(*path);
  if (!target.inside) return refusal(kOutsidePersonalFolders);
  // The real path that passed the test is the one opened, so that no link
  // along the path as written can lead elsewhere in between.
  const auto details = target.real.empty() ? std::nullopt : platform::fileDetails(target.real);
  if (!details || details->folder) return refusal(kNoLongerThere);
  if (!platform::shellOpen(target.real)) return refusal(kOpenFailed);
  return jsonReply(nlohmann::json{{"ok", true}});
}

}  // namespace talverine
