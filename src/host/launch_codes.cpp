/*
 * Holds at most eight waiting one-use codes in issue order under one mutex, each with the
 * forwarding page attached to it, if any. redeem and withdraw spend a code through take, which
 * erases its entry, and then delete its page.
 */
#include "host/launch_codes.h"

#include "host/token.h"
#include "platform/files.h"

namespace talverine {
namespace {

// A page that cannot be removed holds a spent code only: nothing to tell.
void removePage(const std::string& page) {
  (void)platform::removeFile(page);
}

}  // namespace

std::string LaunchCodes::issue() {
  std::string code = randomToken(32);
  std::string dropped;
  {
    std::lock_guard lock(m_);
    // With eight codes waiting, a ninth issue drops the oldest, so that code no longer redeems and
    // its page is deleted.
    if (pending_.size() >= kMaxPending) {
      dropped = std::move(pending_.front().page);
      pending_.erase(pending_.begin());
    }
    pending_.push_back({code, {}});
  }
  // The file is deleted after the lock is released, so file work never holds the mutex.
  if (!dropped.empty()) removePage(dropped);
  return code;
}

void LaunchCodes::attachPage(std::string_view code, std::string page) {
  std::lock_guard lock(m_);
  for (auto& p : pending_) {
    if (p.code == code) p.page = std::move(page);
  }
}

// Every waiting code is compared, in constant time, whatever matches.
std::optional<std::string> LaunchCodes::take(std::string_view code) {
  std::lock_guard lock(m_);
  auto found = pending_.end();
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    // There is no early exit: a match sets found, and the loop still compares every later code.
    if (tokenMatches(code, it->code)) found = it;
  }
  if (found == pending_.end()) return std::nullopt;
  std::string page = std::move(found->page);
  pending_.erase(found);
  return page;
}

bool LaunchCodes::redeem(std::string_view code) {
  const auto page = take(code);
  if (!page) return false;
  if (!page->empty()) removePage(*page);
  return true;
}

void LaunchCodes::withdraw(std::string_view code) {
  redeem(code);
}

void LaunchCodes::removeAllPages() {
  std::lock_guard lock(m_);
  for (auto& p : pending_) {
    if (!p.page.empty()) removePage(p.page);
    p.page.clear();
  }
}

}  // namespace talverine
