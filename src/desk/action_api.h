#pragma once
// `/api/action` opens support-site pages for the answers' buttons;
// `/api/speak` acknowledges a text to be read aloud by the window.

#include "core/http.h"
#include "core/settings.h"

namespace talverine {

inline constexpr size_t kActionBodyLimit = 32768;
inline constexpr size_t kSpeakBodyLimit = 16384;

Reply handleAction(const Settings& settings, const Request& req);
Reply handleSpeak(const Request& req);

}  // namespace talverine
