#pragma once
// The ten trade vocabularies from which one comparison is drawn for each answer.

#include <string_view>

namespace talverine {

/// One trade's display name and, for each kind of trouble, one sentence
/// starting with "Comme" that compares it to a situation of the trade.
struct ProfileLexicon {
  std::string_view label;
  std::string_view slow;
  std::string_view network;
  std::string_view device;
  std::string_view storage;
  std::string_view update;
  std::string_view app;
  std::string_view display;
  std::string_view file;
  std::string_view backup;
  std::string_view security;
  std::string_view mistake;
  std::string_view health;
};

/// The lexicon of one of the ten trade keys ("mechanic", "btp", ...), compared
/// exactly; null for any other key, "none" included.
const ProfileLexicon* findLexicon(std::string_view trade);

}  // namespace talverine
