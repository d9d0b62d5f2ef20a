#pragma once
// One HTTPS request through the system's client, the peer verified against the
// system's certificate store. Redirects are never followed here: the caller
// judges each target before it is dialled.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/expected.h"

namespace talverine::platform {

struct ResponseHead {
  int status = 0;
  std::optional<uint64_t> declaredLength;  // nothing when the server gave none
};

/// What a caller does with the final response as it arrives. Returning false
/// from either stops the exchange at that point.
struct ResponseReader {
  std::function<bool(const ResponseHead&)> head;
  std::function<bool(std::string_view)> body;
};

// An exchange that fails may already have handed the reader the head, and
// part of the body: the caller tells "no answer" from "an answer cut short"
// by `headArrived`. So the outcome is the value, and the failure is a Status
// inside it rather than in place of it.
struct [[nodiscard]] ExchangeOutcome {
  Status transfer;           // a transport failure, a time-out or a refused redirect
  bool headArrived = false;  // the reader was given the final response's head
  bool stopped = false;      // the reader stopped the exchange (not a failure)
};

struct HttpsHop {
  ExchangeOutcome outcome;
  bool redirect = false;  // a redirect answer: its body is not read
  std::string location;   // its Location header, as sent
};

struct HttpsRequest {
  std::string url;
  std::string userAgent;
  std::chrono::milliseconds timeout{0};  // for the whole exchange, body included
  std::string extraCaFile;               // one more trusted authority (PEM) on top of the system's; empty for none
};

/// GETs the address. Safe to call from many threads at once: every call has
/// its own connection.
[[nodiscard]] HttpsHop httpsGet(const HttpsRequest& request, const ResponseReader& reader);

}  // namespace talverine::platform
