#pragma once

#include <chrono>
#include <string_view>

#include "host/quit_channel.h"

namespace talverine {

/// Waits for a closing request or the end of `lifetime`, whichever comes
/// first, and gives the log line that says which.
std::string_view awaitClosing(QuitChannel& quit, std::chrono::nanoseconds lifetime);

}  // namespace talverine
