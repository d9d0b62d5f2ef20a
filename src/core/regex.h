#pragma once
// Regular expressions compiled once, when the program loads, and only read
// afterwards, so one compiled pattern serves every request thread.

#include <memory>
#include <string_view>

namespace talverine {

class Regex {
 public:
  /// Compiles `pattern` (UTF-8). `$` matches only at the very end of the
  /// text, never before a final line feed. A pattern that does not compile is
  /// a fault of the program: it stops at once rather than match nothing.
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  /// True when the pattern matches somewhere in `text` (anchor it to match
  /// the whole text).
  bool matches(std::string_view text) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace talverine
