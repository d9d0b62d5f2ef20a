#pragma once
// Download, verification and hand-over of a newer version's installer.

#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/expected.h"
#include "update/update_info.h"

namespace talverine {

/// The manifest's digest ready for comparing (white space around removed,
/// lower case), or nothing when it is not 64 hexadecimal digits.
std::optional<std::string> expectedDigest(std::string_view manifestSha256);

/// Downloads the installer from its fixed address on the support site into
/// the updates folder of `dataDir`, checks its size, digest and executable
/// header, puts it under its final name and starts it with the arguments
/// that make it wait for this process; fails with the cause, in French, for
/// the local log. A second call while one runs is refused.
Status downloadVerifyAndLaunchUpdate(const Settings& settings, const std::string& dataDir, const UpdateInfo& info);

}  // namespace talverine
