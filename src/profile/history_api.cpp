/*
 * Serves the history under the store lock, trimming the stored list itself before it is
 * serialized.
 */
#include "profile/history_api.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "profile/profile_store.h"

namespace talverine {

Reply handleHistory(ProfileStore& store, const Request&) {
  std::lock_guard lock(store.mu);
  trimHistoryForReading(store.history);
  return jsonReply(toJson(store.history));
}

}  // namespace talverine
