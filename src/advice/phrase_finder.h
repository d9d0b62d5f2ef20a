#pragma once
// Fixed phrases found in a message whatever its case, accents, apostrophes and
// punctuation: "Sécurité sociale", "securite-sociale" and "SÉCURITÉ SOCIALE"
// are the same phrase. The message is read once, word by word.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talverine {

/// The words of a text: runs of letters and digits, lower-cased and without
/// accents ("É" reads "e", "œ" reads "oe"); "%" is a word of its own; every
/// other character separates words.
class MessageWords {
 public:
  explicit MessageWords(std::string_view text);

  /// The words in order, each followed by one space: "bonjour marie ".
  std::string_view folded() const { return folded_; }
  /// True when the word that starts at `at` in folded() was written with a
  /// capital first letter.
  bool capitalisedAt(size_t at) const;

 private:
  std::string folded_;
  std::vector<size_t> capitalised_;  // where such words start, in order
};

/// Finds which of several signs a message shows, each sign being a list of
/// phrases. A phrase written with a capital first letter ("Orange") matches
/// only a word the message writes with a capital, so that the company is not
/// taken for the fruit; a phrase in lower case matches any case.
class PhraseFinder {
 public:
  struct Phrase {
    std::string_view text;
    size_t sign;
  };
  explicit PhraseFinder(std::span<const Phrase> phrases);

  /// For each sign, where in `words.folded()` the first of its phrases
  /// starts, or std::string_view::npos when none does.
  std::vector<size_t> firstFound(const MessageWords& words) const;

 private:
  struct Rest {
    std::string words;  // the words after the first, each after one space
    size_t sign;
    bool capital;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  /// Whether some phrase starts with a word of this first byte and length
  /// (lengths from 63 on share a bit): most words of a message need no lookup.
  bool mayStartPhrase(std::string_view word) const;

  std::unordered_map<std::string, std::vector<Rest>, Hash, std::equal_to<>> byFirstWord_;
  std::array<uint64_t, 256> firstWordLengths_{};
  size_t signs_ = 0;
};

}  // namespace talverine
