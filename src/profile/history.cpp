/*
 * Keeps the bounded history list and maps it to and from history.json. An addition appends and
 * trims to kHistoryKept, and a read trims the stored list itself to kHistoryShown. addHistory
 * stamps, appends and rewrites the whole file under the store's mutex, while loading and saving
 * take no lock of their own. Loading is all-or-nothing.
 */
#include "profile/history.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "core/json_body.h"
#include "core/local_log.h"
#include "platform/files.h"
#include "profile/profile_store.h"

namespace talverine {
namespace {

void keepNewest(std::vector<HistoryEntry>& entries, size_t count) {
  // Erases from the front because the list is oldest first: 52 entries with a count of 50 drop the
  // first two, and a count at or above the size changes nothing.
  if (entries.size() > count) entries.erase(entries.begin(), entries.end() - static_cast<ptrdiff_t>(count));
}

nlohmann::ordered_json entriesJson(const std::vector<HistoryEntry>& entries) {
  auto out = nlohmann::ordered_json::array();
  for (const auto& e : entries) out.push_back(toJson(e));
  return out;
}

// A non-object, a field that fails to read as text, or an unparsable date rejects the entry.
std::optional<HistoryEntry> entryFromJson(const JsonValue& value) {
  if (!value.is_object()) return std::nullopt;
  std::string at;
  HistoryEntry entry;
  if (!JsonFields(value).text("at", at).text("key", entry.key).text("result", entry.result).ok()) {
    return std::nullopt;
  }
  const auto when = parseRfc3339(at);
  if (!when) return std::nullopt;
  entry.at = *when;
  return entry;
}

}  // namespace

void appendHistory(History& history, HistoryEntry entry) {
  // A null history becomes an empty list on the first append, so from then on toJson gives an
  // array instead of null.
  if (!history) history.emplace();
  history->push_back(std::move(entry));
  keepNewest(*history, kHistoryKept);
}

void trimHistoryForReading(History& history) {
  // The stored list itself shrinks, so the next save writes at most kHistoryShown entries plus any
  // added since.
  if (history) keepNewest(*history, kHistoryShown);
}

nlohmann::ordered_json toJson(const HistoryEntry& e) {
  nlohmann::ordered_json j;
  j["at"] = rfc3339Nanos(e.at);
  j["key"] = e.key;
  j["result"] = e.result;
  return j;
}

nlohmann::ordered_json toJson(const History& history) {
  // No list gives JSON null, while an empty list gives [].
  if (!history) return nullptr;
  return entriesJson(*history);
}

std::string historyPath(const std::string& dataDir) {
  return platform::joinPath(dataDir, "history.json");
}

History loadHistory(const std::string& dataDir) {
  const auto text = platform::readFileText(historyPath(dataDir));
  if (!text) return std::nullopt;
  const auto value = parseJsonDocument(*text);
  // A missing file, bad JSON or a non-array gives nothing.
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<HistoryEntry> entries;
  for (const auto& item : *value) {
    auto entry = entryFromJson(item);
    // One bad entry discards the whole file rather than returning a partial list.
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  return entries;
}

Status saveHistory(const std::string& dataDir, const std::vector<HistoryEntry>& entries) {
  // Keys and titles may carry invalid UTF-8 from a query; they are written
  // with U+FFFD rather than losing the whole file.
  const std::string text = entriesJson(entries).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return platform::writeFileWhole(historyPath(dataDir), text);
}

void addHistory(ProfileStore& store, const std::string& key, const std::string& result) {
  std::lock_guard lock(store.mu);
  // Stamped under the lock so that the list stays in time order.
  const TimePoint now = std::chrono::time_point_cast<std::chrono::nanoseconds>(Clock::now());
  appendHistory(store.history, HistoryEntry{now, key, result});
  // A failed save is only logged, and the entry stays in memory for the session.
  if (const Status saved = saveHistory(store.dataDir, *store.history); !saved) {
    writeLocalLog(store.dataDir, "échec d’enregistrement de l’historique: " + saved.error());
  }
}

}  // namespace talverine
