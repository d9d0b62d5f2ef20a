#pragma once
// `/api/action` opens support-site pages for the answers' buttons;
// `/api/speak` acknowledges a text to be read aloud by the window.

#include "core/http.h"
#include "host/app.h"

namespace talverine {

inline constexpr size_t kActionBodyLimit = 32768;
inline constexpr size_t kSpeakBodyLimit = 16384;

Reply handleAction(App& app, const Request& req);
Reply handleSpeak(App& app, const Request& req);

}  // namespace talverine
