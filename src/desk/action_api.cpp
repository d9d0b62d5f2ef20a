/*
 * Handles the POST endpoints behind the answers' buttons and the read-aloud request. An action
 * body must carry the text fields Kind and Value. The kind chooses the outcome, and only a
 * support-site page is actually opened.
 */
#include "desk/action_api.h"

#include <nlohmann/json.hpp>

#include "core/json_body.h"
#include "core/text.h"
#include "desk/actions.h"
#include "platform/shell.h"

namespace talverine {
namespace {

constexpr std::string_view kAddressRefused = "Adresse non autorisée";
constexpr std::string_view kActionRefused = "Action non autorisée";
constexpr std::string_view kOpenFailed = "Je n’ai pas réussi à ouvrir cet écran. Vous pouvez continuer sans risque.";
constexpr std::string_view kHelpStaysInside = "Cette aide reste maintenant dans Morvelan Talverine.";

}  // namespace

Reply handleAction(const Settings& settings, const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  const auto body = readJsonBody(req);
  std::string kind;
  std::string value;
  if (!body || !JsonFields(*body).text("Kind", kind).text("Value", value).ok()) return invalidData();

  // Only a refused kind and an address that fails the support-site check are HTTP errors. A kind
  // kept inside the program and a failed open both reply 200 with ok false and a message.
  switch (serverActionFor(kind)) {
    case ServerAction::stayInside:
      return jsonReply(nlohmann::json{{"ok", false}, {"message", kHelpStaysInside}});
    case ServerAction::refused:
      return textReply(400, kActionRefused);
    case ServerAction::openSupportPage:
      break;
  }
  const auto address = supportPageAddress(value, settings);
  if (!address) return textReply(400, kAddressRefused);
  if (!platform::shellOpen(*address)) {
    return jsonReply(nlohmann::json{{"ok", false}, {"message", kOpenFailed}});
  }
  return jsonReply(nlohmann::json{{"ok", true}});
}

Reply handleSpeak(const Request& req) {
  if (req.method != "POST") return methodNotAllowed();
  // The reading itself happens in the window; an unreadable body is no error
  // here, only nothing to read.
  std::string text;
  const auto body = readJsonBody(req);
  if (!body || !JsonFields(*body).text("text", text).ok()) text.clear();
  // ok is true only when the text holds something besides Unicode white space.
  return jsonReply(nlohmann::json{{"ok", !trimWhiteSpace(text).empty()}});
}

}  // namespace talverine
