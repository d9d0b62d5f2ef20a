#pragma once

#include "host/app.h"

namespace talverine {

/// Opens the application window on a fresh one-use launch of `app` (served at
/// `app.address`): the application-mode browsers first, then the default
/// browser. Where other accounts can read command lines, the browser is given
/// an owner-only page that forwards to the launch address. Each failure is
/// logged; false when no window could be opened.
bool openWindow(App& app);

}  // namespace talverine
