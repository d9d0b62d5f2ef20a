#pragma once
// Closing requests: holds at most one pending signal; sending never blocks.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace talverine {

class QuitChannel {
 public:
  /// Puts a signal unless one is already pending; false when it was dropped.
  bool send();
  /// Waits for a signal up to `limit`; true when one was taken.
  bool receiveFor(std::chrono::nanoseconds limit);

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool pending_ = false;
};

}  // namespace talverine
