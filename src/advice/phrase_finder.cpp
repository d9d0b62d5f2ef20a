#include "advice/phrase_finder.h"

#include <algorithm>
#include <array>

namespace talverine {
namespace {

/// The letters U+00C0 to U+00FF stand for, by their last five bits; upper and
/// lower case share a row. Row 23 is "×" and "÷", which are no letters.
constexpr std::string_view kLatin1Letters[32]{
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "",
};

/// Bytes taken by the UTF-8 sequence that starts with `lead` (1 for a byte
/// that starts none).
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  return lead >= 0xC2 ? 2 : 1;
}

/// What each ASCII character reads as in a word: the lower-case letter, the
/// digit, "%", or 0 for a separator.
constexpr auto kAsciiFolded = [] {
  std::array<char, 128> table{};
  for (char c = '0'; c <= '9'; ++c) table[c] = c;
  for (char c = 'a'; c <= 'z'; ++c) table[c] = c;
  for (char c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<char>(c - 'A' + 'a');
  table['%'] = '%';
  return table;
}();

uint64_t lengthBit(std::string_view word) {
  return uint64_t{1} << std::min<size_t>(word.size(), 63);
}

struct Letter {
  std::string_view folded;  // empty: not a letter
  bool capital = false;
};

/// The accented letter at the start of `s` (a two-byte sequence), folded.
Letter latinLetter(std::string_view s) {
  if (s.size() < 2 || (static_cast<unsigned char>(s[1]) & 0xC0) != 0x80) return {};
  const unsigned codePoint =
      (static_cast<unsigned char>(s[0]) & 0x1Fu) << 6 | (static_cast<unsigned char>(s[1]) & 0x3Fu);
  if (codePoint == 0x152 || codePoint == 0x153) return {"oe", codePoint == 0x152};
  if (codePoint < 0xC0 || codePoint > 0xFF) return {};
  if (codePoint == 0xDF) return {"ss", false};
  if (codePoint == 0xFF) return {"y", false};
  return {kLatin1Letters[codePoint & 0x1F], codePoint < 0xE0};
}

}  // namespace

MessageWords::MessageWords(std::string_view text) {
  // Each input byte gives at most two output bytes ("%" gives "% "), plus
  // the space after the last word.
  folded_.resize(2 * text.size() + 1);
  char* const out = folded_.data();
  size_t length = 0;
  bool inWord = false;
  const auto startWord = [&](bool capital) {
    if (inWord) return;
    if (capital) capitalised_.push_back(length);
    inWord = true;
  };
  const auto endWord = [&] {
    if (inWord) out[length++] = ' ';
    inWord = false;
  };
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t sequence = std::min(sequenceLength(c), text.size() - i);
      const Letter letter = sequence == 2 ? latinLetter(text.substr(i, 2)) : Letter{};
      if (letter.folded.empty()) {
        endWord();
      } else {
        startWord(letter.capital);
        for (const char f : letter.folded) out[length++] = f;
      }
      i += sequence;
    } else if (kAsciiFolded[c] == '%') {
      endWord();
      out[length++] = '%';
      out[length++] = ' ';
      ++i;
    } else if (kAsciiFolded[c] == 0) {
      endWord();
      ++i;
    } else {
      // A run of ASCII letters and digits, the bulk of any message.
      startWord(c >= 'A' && c <= 'Z');
      do {
        out[length++] = kAsciiFolded[c];
      } while (++i < text.size() && (c = static_cast<unsigned char>(text[i])) < 0x80 && kAsciiFolded[c] > '%');
    }
  }
  endWord();
  folded_.resize(length);
}

bool MessageWords::capitalisedAt(size_t at) const {
  return std::ranges::binary_search(capitalised_, at);
}

PhraseFinder::PhraseFinder(std::span<const Phrase> phrases) {
  for (const Phrase& phrase : phrases) {
    const MessageWords words(phrase.text);
    const std::string_view folded = words.folded();
    const size_t firstEnd = folded.find(' ');
    if (firstEnd == std::string_view::npos) continue;
    // " w2 w3" from "w1 w2 w3 ": what must follow the first word.
    Rest rest{std::string(folded.substr(firstEnd, folded.size() - 1 - firstEnd)), phrase.sign, words.capitalisedAt(0)};
    const std::string_view first = folded.substr(0, firstEnd);
    byFirstWord_[std::string(first)].push_back(std::move(rest));
    firstWordLengths_[static_cast<unsigned char>(first[0])] |= lengthBit(first);
    signs_ = std::max(signs_, phrase.sign + 1);
  }
}

bool PhraseFinder::mayStartPhrase(std::string_view word) const {
  return (firstWordLengths_[static_cast<unsigned char>(word[0])] & lengthBit(word)) != 0;
}

std::vector<size_t> PhraseFinder::firstFound(const MessageWords& words) const {
  std::vector<size_t> first(signs_, std::string_view::npos);
  const std::string_view folded = words.folded();
  for (size_t at = 0; at < folded.size();) {
    const size_t end = folded.find(' ', at);
    const std::string_view word = folded.substr(at, end - at);
    const auto found = mayStartPhrase(word) ? byFirstWord_.find(word) : byFirstWord_.end();
    if (found != byFirstWord_.end()) {
      for (const Rest& rest : found->second) {
        if (first[rest.sign] != std::string_view::npos || (rest.capital && !words.capitalisedAt(at))) continue;
        // The folded text ends with a space, so a whole match is followed by one.
        if (folded.substr(end).starts_with(rest.words) && folded[end + rest.words.size()] == ' ') {
          first[rest.sign] = at;
        }
      }
    }
    at = end + 1;
  }
  return first;
}

}  // namespace talverine
