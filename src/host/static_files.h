#pragma once

#include "core/http.h"
#include "host/app.h"

namespace talverine {

/// Serves the embedded interface files; nothing is read from disk.
Reply handleStaticFile(App& app, const Request& req);

}  // namespace talverine
