#include "profile/profile_api.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "core/local_log.h"
#include "profile/profile_store.h"

namespace talverine {

Reply handleProfile(ProfileStore& store, const Request& req) {
  if (req.method != "GET" && req.method != "POST") return methodNotAllowed();
  // Held for the whole request, the file write included, so that two saves
  // never interleave and a reader never sees half a change.
  std::lock_guard lock(store.mu);
  if (req.method == "POST") {
    const auto body = readJsonBody(req);
    const auto sent = body ? profileFromJson(*body) : std::nullopt;
    if (!sent) return invalidData();
    Profile next = normalizeProfile(*sent);
    next.onboarded = true;
    store.profile = next;
    // The user keeps the new profile for this session even when the disk refuses it.
    if (const Status saved = saveProfile(store.dataDir, store.profile); !saved) {
      writeLocalLog(store.dataDir, "échec d’enregistrement du profil: " + saved.error());
    }
  }
  return jsonReply(toJson(store.profile));
}

}  // namespace talverine
