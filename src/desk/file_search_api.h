#pragma once
// `/api/files/search` and `/api/files/open`: finding the user's files and
// opening the one they recognise with its default program.

#include "core/http.h"

namespace talverine {

inline constexpr size_t kFileSearchBodyLimit = 8192;
inline constexpr size_t kFileOpenBodyLimit = 16384;

Reply handleFileSearch(const Request& req);
Reply handleFileOpen(const Request& req);

}  // namespace talverine
