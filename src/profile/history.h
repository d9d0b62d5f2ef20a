#pragma once
// The short local record of what was asked, and its file history.json in the
// data folder.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/time_format.h"
#include "platform/expected.h"

namespace talverine {

struct ProfileStore;

struct HistoryEntry {
  TimePoint at;        // when the entry was added
  std::string key;     // the context key asked, or "analyse"
  std::string result;  // the title of the answer as sent
  bool operator==(const HistoryEntry&) const = default;
};

/// Oldest first. Nothing until a list was loaded or an entry added, which the
/// interface is shown as JSON null rather than an empty list.
using History = std::optional<std::vector<HistoryEntry>>;

inline constexpr size_t kHistoryKept = 50;   // after each addition
inline constexpr size_t kHistoryShown = 30;  // after each read

/// Appends an entry and drops the oldest beyond kHistoryKept.
void appendHistory(History& history, HistoryEntry entry);
/// Cuts the list itself to its kHistoryShown newest entries.
void trimHistoryForReading(History& history);

/// `at` as local RFC 3339 time to the nanosecond; null for no list.
nlohmann::ordered_json toJson(const HistoryEntry& e);
nlohmann::ordered_json toJson(const History& history);

std::string historyPath(const std::string& dataDir);

/// The file's list whatever its length; nothing when the file is missing,
/// unreadable, or not wholly a list of entries (one bad date or type spoils it).
History loadHistory(const std::string& dataDir);

/// Replaces history.json whole.
Status saveHistory(const std::string& dataDir, const std::vector<HistoryEntry>& entries);

/// Records what was asked (`key`) and the title of the answer sent, now, and
/// rewrites history.json; a failed write only loses the entry at exit.
void addHistory(ProfileStore& store, const std::string& key, const std::string& result);

}  // namespace talverine
