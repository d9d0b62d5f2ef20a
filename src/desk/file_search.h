#pragma once
// Finding the user's own files by words of their names, in the personal
// folders only, within bounds of time, entries visited and hits.

#include <chrono>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace talverine {

struct FileHit {
  std::string name;      // as the folder listing gives it
  std::string folder;    // friendlyFolder of the folder holding it
  std::string path;      // cleaned full path; sent back to open the file
  std::string modified;  // "31/01/2024 09:05" in local time; empty when unknown
};

nlohmann::ordered_json toJson(const FileHit& hit);

struct SearchLimits {
  std::chrono::milliseconds time{2500};  // counted from the start of the search
  size_t visits = 25000;                 // walking stops once more were visited
  size_t hits = 30;
};

/// Whether a query, trimmed, has the two characters (not bytes) a search needs.
bool searchQueryLongEnough(std::string_view query);

/// Files of the known roots whose names hold every word of the query, in any
/// letter case; newest first to the minute, undated ones last. Folders named
/// ".git", "node_modules" or "appdata" are not entered, nor links to folders.
std::vector<FileHit> searchUserFiles(std::string_view query, const SearchLimits& limits = {});

}  // namespace talverine
