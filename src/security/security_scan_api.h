#pragma once
// `/api/security/scan`: the state of the quick scan, and its start.

#include "core/http.h"
#include "security/quick_scan.h"

namespace talverine {

/// GET answers the state at once; POST starts a scan unless one runs, and
/// answers the state it leaves; any other method 405. The body is never read.
Reply handleSecurityScan(SecurityScan& scan, const Request& req);

/// Runs one scan to its end (or to the scan's limit) and records the
/// outcome; the caller has marked the state running.
void runSecurityScan(SecurityScan& scan, const ScannerCommand& scanner);

}  // namespace talverine
