#pragma once
// Bounds a blocking call that has no time-out of its own (the system's name
// lookup): it runs on a thread of its own, and the caller stops waiting at the
// deadline. A call that outlives its wait finishes alone and its answer is
// dropped; the state both sides share lives until the later of the two is done.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace talverine::platform {

/// The value of `work()`, or nothing when the deadline came first (or no thread
/// could be started).
template <typename T, typename Work>
std::optional<T> callWithin(std::chrono::steady_clock::time_point deadline, Work work) {
  struct Shared {
    std::mutex mu;
    std::condition_variable done;
    std::optional<T> value;
  };
  auto shared = std::make_shared<Shared>();
  try {
    std::thread([shared, work = std::move(work)]() mutable {
      T value = work();
      std::lock_guard lock(shared->mu);
      shared->value = std::move(value);
      shared->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  std::unique_lock lock(shared->mu);
  shared->done.wait_until(lock, deadline, [&] { return shared->value.has_value(); });
  return std::exchange(shared->value, std::nullopt);
}

}  // namespace talverine::platform
