#pragma once
// Regular expressions compiled once and shared read-only by every request.
// Unicode-aware: `\b`, `\w` and `(?i)` treat accented letters as letters;
// `$` matches only at the very end of the text.

#include <memory>
#include <string_view>

namespace talverine {

class Pattern {
 public:
  /// Compiles `expression`; a malformed expression is a programming error and
  /// aborts, since every pattern of the program is a constant.
  explicit Pattern(std::string_view expression);

  /// True when the pattern matches anywhere in `text`. Bytes that are not
  /// valid UTF-8 never take part in a match.
  bool foundIn(std::string_view text) const;

 private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace talverine
