#include "profile/history_api.h"

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/local_log.h"
#include "host/app.h"

namespace talverine {

Reply handleHistory(App& app, const Request&) {
  std::lock_guard lock(app.mu);
  trimHistoryForReading(app.history);
  return jsonReply(toJson(app.history));
}

void addHistory(App& app, const std::string& key, const std::string& result) {
  std::lock_guard lock(app.mu);
  // Stamped under the lock so that the list stays in time order.
  const TimePoint now = std::chrono::time_point_cast<std::chrono::nanoseconds>(Clock::now());
  appendHistory(app.history, HistoryEntry{now, key, result});
  if (const std::string err = saveHistory(app.dataDir, *app.history); !err.empty()) {
    writeLocalLog(app.dataDir, "échec d’enregistrement de l’historique: " + err);
  }
}

}  // namespace talverine
