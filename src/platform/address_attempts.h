#pragma once
// How a connection tries the addresses of a host, the same on every system: a
// numeric address needs no resolver; a name is looked up under the deadline,
// since the system's lookup has no time-out of its own; the time left is then
// shared among the addresses still to try, so that one that never answers
// does not take the others' turn.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/call_within.h"
#include "platform/expected.h"

namespace talverine::platform {

inline constexpr const char* kTimedOut = "délai dépassé";

template <typename Address>
struct AddressList {
  std::vector<Address> list;
  std::string error;
};

/// `getAddresses(host, port, numericOnly)` is the system's lookup.
template <typename Address, typename GetAddresses>
AddressList<Address> lookUpWithin(const std::string& host, int port, std::chrono::steady_clock::time_point deadline,
                                  GetAddresses getAddresses) {
  AddressList<Address> numeric = getAddresses(host, port, true);
  if (numeric.error.empty()) return numeric;
  auto named = callWithin<AddressList<Address>>(deadline, [=] { return getAddresses(host, port, false); });
  if (!named) return {{}, kTimedOut};
  return std::move(*named);
}

/// `connectOne(address, deadline)` answers an empty text on success, else the error.
template <typename Address, typename ConnectOne>
Status connectFirst(const AddressList<Address>& addresses, std::chrono::steady_clock::time_point deadline,
                    ConnectOne connectOne) {
  if (!addresses.error.empty()) return Error{addresses.error};
  std::string error = kTimedOut;
  const size_t count = addresses.list.size();
  for (size_t i = 0; i < count; ++i) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return Error{kTimedOut};
    error = connectOne(addresses.list[i], now + (deadline - now) / static_cast<long>(count - i));
    if (error.empty()) return {};
  }
  return Error{error};
}

}  // namespace talverine::platform
