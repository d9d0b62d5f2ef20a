/*
 * A one-slot signal: send sets the flag and wakes a waiter, and receiveFor clears it, so each
 * signal is taken once.
 */
#include "host/quit_channel.h"

namespace talverine {

bool QuitChannel::send() {
  {
    std::lock_guard lock(m_);
    if (pending_) return false;
    pending_ = true;
  }
  cv_.notify_one();
  return true;
}

bool QuitChannel::receiveFor(std::chrono::nanoseconds limit) {
  std::unique_lock lock(m_);
  if (!cv_.wait_for(lock, limit, [this] { return pending_; })) return false;
  pending_ = false;
  return true;
}

}  // namespace talverine
