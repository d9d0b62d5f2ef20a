#pragma once
// One-use launch codes. The address handed to a browser carries a fresh code,
// never the session token: the launch step exchanges a code for the session
// cookie once, and a second visit of the same address opens nothing.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talverine {

class LaunchCodes {
 public:
  /// A fresh code, good for one launch.
  std::string issue();
  /// `page`, the file that forwards a browser to the code's launch address,
  /// is removed once the code is used or withdrawn.
  void attachPage(std::string_view code, std::string page);
  /// True once for an issued code; the code is then spent and its page removed.
  bool redeem(std::string_view code);
  /// Spends a code that no window will use, removing its page.
  void withdraw(std::string_view code);
  /// Removes the pages of every code still waiting.
  void removeAllPages();

 private:
  struct Pending {
    std::string code;
    std::string page;  // empty when the browser was given the address itself
  };
  // More waiting codes than this is a stream of windows that never came: the
  // oldest goes first.
  static constexpr size_t kMaxPending = 8;

  /// Spends a waiting code and gives its page; nothing for an unknown code.
  std::optional<std::string> take(std::string_view code);

  std::mutex m_;
  std::vector<Pending> pending_;
};

}  // namespace talverine
