/*
 * Searches the personal folders for files whose names contain every word of a query, ignoring
 * case. A Walk visits the known roots depth first, taking entries in name order. It stops the
 * whole walk once enough hits are found, too many entries have been visited, or time runs out.
 * Each hit is deduplicated by path key and given its folder's friendly name and local modification
 * time. The results are then sorted newest first, with undated hits last.
 */
#include "desk/file_search.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>

#include "core/file_paths.h"
#include "core/personal_folders.h"
#include "core/text.h"
#include "core/text_case.h"
#include "platform/clock.h"
#include "platform/dir_walk.h"
#include "platform/files.h"

namespace talverine {
namespace {

// Large trees of small files that nobody looks for a document in.
constexpr std::array<std::string_view, 3> kSkippedFolders{".git", "node_modules", "appdata"};

constexpr size_t kMinimumQueryCharacters = 2;

std::vector<std::string> queryWords(std::string_view query) {
  // Words are lower-cased the same way as the file names below, so matching ignores Unicode case.
  const std::string lowered = lowerCase(trimWhiteSpace(query));
  std::vector<std::string> words;
  for (std::string_view word : splitWords(lowered)) words.emplace_back(word);
  return words;
}

struct Found {
  FileHit hit;
  std::optional<int64_t> minute;  // the local time `modified` shows, as one number
};

Found found(std::string name, std::string path, const HomeLayout& layout) {
  Found f;
  f.hit.name = std::move(name);
  f.hit.folder = friendlyFolder(parentPath(path), layout);
  if (const auto details = platform::fileDetails(path)) {
    const platform::LocalDateTime t = platform::localDateTime(details->modifiedUnixSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
    f.hit.modified = text;
    // Year, month, day, hour and minute are packed as decimal digits YYYYMMDDhhmm, so comparing
    // the numbers compares the times.
    f.minute = ((((int64_t{t.year} * 100 + t.month) * 100 + t.day) * 100 + t.hour) * 100) + t.minute;
  }
  f.hit.path = std::move(path);
  return f;
}

class Walk {
 public:
  Walk(std::vector<std::string> words, const SearchLimits& limits)
      : words_(std::move(words)), limits_(limits), deadline_(std::chrono::steady_clock::now() + limits.time) {}

  void run() {
    const auto roots = knownSearchRoots(layout_);
    // The resolved roots are taken once, then used to judge where links lead.
    realRoots_ = resolvedRoots(roots);
    for (const std::string& root : roots) {
      if (!visitFolder(root, lastElement(root))) break;
    }
  }

  std::vector<Found>& results() { return found_; }

 private:
  // Visits count folders and files alike; the deadline is fixed when the Walk is built.
  bool mustStop() const {
    return found_.size() >= limits_.hits || visits_ > limits_.visits || std::chrono::steady_clock::now() >= deadline_;
  }

  // Each visit returns false once a limit stops the whole walk.
  bool visitFolder(const std::string& path, std::string_view name) {
    if (mustStop()) return false;
    ++visits_;
    const std::string lowered = lowerCase(name);
    // The name is compared after lower-casing, so "AppData" is skipped too; a skipped folder still
    // counts as a visit.
    if (std::find(kSkippedFolders.begin(), kSkippedFolders.end(), lowered) != kSkippedFolders.end()) return true;
    auto entries = platform::listFolder(path);
    if (!entries) return true;  // a folder that cannot be listed is passed over
    // Sorting by name makes the walk order repeatable, and with it which hits survive a limit.
    std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (platform::FolderEntry& entry : *entries) {
      const bool goOn = entry.folder ? visitFolder(platform::joinPath(path, entry.name), entry.name)
                                     : visitOther(path, std::move(entry));
      if (!goOn) return false;
    }
    return true;
  }

  bool visitOther(const std::string& folder, platform::FolderEntry entry) {
    if (mustStop()) return false;
    ++visits_;
    const std::string lowered = lowerCase(entry.name);
    for (const std::string& word : words_) {
      // Every word must appear in the lowered name; one missing word passes the entry over.
      if (lowered.find(word) == std::string::npos) return true;
    }
    std::string path = cleanPath(platform::joinPath(folder, entry.name));
    // A name that is not UTF-8 cannot be shown, nor sent back to be opened.
    if (!isValidUtf8(path)) return true;
    if (entry.link) {
      // A link is offered only as a file in the personal folders: never one to
      // a folder, nor one that leads out of them. One to nowhere shows undated.
      const auto target = platform::fileDetails(path);
      if (target && (target->folder || !leadsInside(path, realRoots_))) return true;
    }
    // A path whose key is already recorded is not offered again.
    if (!seen_.insert(pathKey(path)).second) return true;
    found_.push_back(found(std::move(entry.name), std::move(path), layout_));
    return true;
  }

  const std::vector<std::string> words_;
  const SearchLimits limits_;
  const std::chrono::steady_clock::time_point deadline_;
  const HomeLayout layout_ = currentHomeLayout();
  std::vector<std::string> realRoots_;
  size_t visits_ = 0;
  std::unordered_set<std::string> seen_;
  std::vector<Found> found_;
};

}  // namespace

nlohmann::ordered_json toJson(const FileHit& hit) {
  return {{"name", hit.name}, {"folder", hit.folder}, {"path", hit.path}, {"modified", hit.modified}};
}

bool searchQueryLongEnough(std::string_view query) {
  const std::string_view trimmed = trimWhiteSpace(query);
  // Counting the bytes that are not UTF-8 continuation bytes counts characters: "é" alone is one
  // character and too short, while "ab" is enough.
  const size_t characters = std::count_if(trimmed.begin(), trimmed.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return characters >= kMinimumQueryCharacters;
}

std::vector<FileHit> searchUserFiles(std::string_view query, const SearchLimits& limits) {
  if (!searchQueryLongEnough(query)) return {};
  Walk walk(queryWords(query), limits);
  walk.run();
  auto& results = walk.results();
  // Stable sorting keeps walk order among equal times. Of two dated hits, the later comes first,
  // and a dated hit comes before an undated one.
  std::stable_sort(results.begin(), results.end(), [](const Found& a, const Found& b) {
    if (a.minute && b.minute) return *a.minute > *b.minute;
    return a.minute.has_value() && !b.minute.has_value();
  });
  std::vector<FileHit> hits;
  hits.reserve(results.size());
  // The hits are moved out of the walk's results, which are not used afterwards.
  for (Found& f : results) hits.push_back(std::move(f.hit));
  return hits;
}

}  // namespace talverine
