#include "profile/profile_api.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "core/local_log.h"
#include "host/app.h"
#include "profile/profile_store.h"

namespace talverine {

Reply handleProfile(App& app, const Request& req) {
  if (req.method != "GET" && req.method != "POST") return methodNotAllowed();
  // Held for the whole request, the file write included, so that two saves
  // never interleave and a reader never sees half a change.
  std::lock_guard lock(app.mu);
  if (req.method == "POST") {
    const auto body = readJsonBody(req);
    const auto sent = body ? profileFromJson(*body) : std::nullopt;
    if (!sent) return invalidData();
    Profile next = normalizeProfile(*sent);
    next.onboarded = true;
    app.profile = next;
    // The user keeps the new profile for this session even when the disk refuses it.
    if (const std::string err = saveProfile(app.dataDir, app.profile); !err.empty()) {
      writeLocalLog(app.dataDir, "échec d’enregistrement du profil: " + err);
    }
  }
  return jsonReply(toJson(app.profile));
}

}  // namespace talverine
