#include "advice/link_finder.h"

#include <algorithm>
#include <cctype>

#include "advice/top_level_domains.h"
#include "core/text.h"

namespace talverine {
namespace {

/// Length in bytes of the character at `at` when it may be part of a host
/// name (a letter, a digit, "-" or "."), 0 otherwise. Letters beyond ASCII are
/// the Latin, Greek and Cyrillic ones, with which look-alike names are made.
size_t hostCharLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(at);
  if (c < 0x80) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return (letterOrDigit || c == '-' || c == '.') ? 1 : 0;
  }
  if (c < 0xC2 || c > 0xDF || at + 1 >= text.size() || (byte(at + 1) & 0xC0) != 0x80) return 0;
  const unsigned codePoint = (c & 0x1Fu) << 6 | (byte(at + 1) & 0x3Fu);
  const bool letter = (codePoint >= 0xC0 && codePoint != 0xD7 && codePoint != 0xF7 && codePoint <= 0x24F) ||
                      (codePoint >= 0x370 && codePoint <= 0x4FF);
  return letter ? 2 : 0;
}

bool endsAddress(char c) {
  return static_cast<unsigned char>(c) >= 0x80 || std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '<' ||
         c == '>';
}

/// Where the path, query or fragment that starts at `at` ends.
size_t pathEnd(std::string_view text, size_t at) {
  while (at < text.size() && !endsAddress(text[at])) ++at;
  return at;
}

/// True when `s` holds only ASCII letters, all of one case.
bool isOneCaseWord(std::string_view s) {
  bool lower = !s.empty();
  bool upper = !s.empty();
  for (const char c : s) {
    lower = lower && c >= 'a' && c <= 'z';
    upper = upper && c >= 'A' && c <= 'Z';
  }
  return lower || upper;
}

/// True when `name` is laid out as a host name: labels of 1 to 63 bytes,
/// none starting or ending with "-", at least two of them.
bool isHostName(std::string_view name) {
  size_t labels = 0;
  for (size_t start = 0; start <= name.size();) {
    size_t dot = name.find('.', start);
    if (dot == std::string_view::npos) dot = name.size();
    const std::string_view label = name.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    ++labels;
    start = dot + 1;
  }
  return labels >= 2;
}

/// True when `name`, written without a scheme, reads as a web address: it
/// starts with "www.", or it ends with a real top-level domain written all in
/// lower or all in upper case ("Ameli.fr", "AMELI.FR", not "Bonjour.Merci").
bool isBareAddress(std::string_view name, bool pathFollows) {
  if (!isHostName(name)) return false;
  if (asciiLower(name.substr(0, 4)) == "www.") return true;
  const std::string_view tld = name.substr(name.rfind('.') + 1);
  if (!isOneCaseWord(tld)) return false;
  const std::string lower = asciiLower(tld);
  return isTopLevelDomain(lower) && (pathFollows || !readsAsAWord(lower));
}

std::string_view trimmed(std::string_view s, std::string_view chars) {
  const size_t first = s.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(chars) - first + 1);
}

/// The host of the address whose authority starts at `at` (just after
/// "://"): what follows the last "@" and comes before a port.
std::string_view authorityHost(std::string_view text, size_t at, size_t* end) {
  size_t stop = at;
  while (stop < text.size()) {
    const char c = text[stop];
    const size_t len = hostCharLength(text, stop);
    if (len == 0 && c != '@' && c != ':' && c != '_' && c != '%' && c != '~') break;
    stop += len == 0 ? 1 : len;
  }
  *end = stop;
  std::string_view host = text.substr(at, stop - at);
  if (const size_t userEnd = host.rfind('@'); userEnd != std::string_view::npos) host.remove_prefix(userEnd + 1);
  host = host.substr(0, host.find(':'));
  return trimmed(host, ".");
}

}  // namespace

std::vector<std::string> findLinkHosts(std::string_view text) {
  std::vector<std::string> hosts;
  // Every address holds a dot or "://": the text is read from one to the next,
  // and `done` marks where reading has got to.
  size_t done = 0;
  size_t dot = std::min(text.find('.'), text.size());
  size_t colon = std::min(text.find(':'), text.size());
  while (true) {
    if (dot < done) dot = std::min(text.find('.', done), text.size());
    if (colon < done) colon = std::min(text.find(':', done), text.size());
    const size_t mark = std::min(dot, colon);
    if (mark == text.size()) break;
    size_t start = mark;
    while (start > done) {
      if (hostCharLength(text, start - 1) == 1) {
        --start;
      } else if (start - done >= 2 && hostCharLength(text, start - 2) == 2) {
        start -= 2;
      } else {
        break;
      }
    }
    size_t end = mark;
    for (size_t len; end < text.size() && (len = hostCharLength(text, end)) > 0;) end += len;
    if (text.substr(end).starts_with("://")) {
      if (start == end) {
        done = end + 1;
        continue;
      }
      const std::string_view host = authorityHost(text, end + 3, &end);
      if (!host.empty()) hosts.push_back(asciiLower(host));
      done = pathEnd(text, end);
      continue;
    }
    done = std::max(end, mark + 1);
    if ((start > 0 && text[start - 1] == '@') || (end < text.size() && text[end] == '@')) continue;
    // "suspect...ameli.fr" holds two names; each is read on its own.
    const std::string_view run = text.substr(start, end - start);
    for (size_t from = 0; from < run.size();) {
      size_t stop = run.find("..", from);
      if (stop == std::string_view::npos) stop = run.size();
      const std::string_view name = trimmed(run.substr(from, stop - from), ".-");
      const bool last = stop == run.size();
      if (isBareAddress(name, last && end < text.size() && text[end] == '/')) {
        hosts.push_back(asciiLower(name));
        if (last) done = pathEnd(text, end);
      }
      from = stop + 2;
    }
  }
  return hosts;
}

}  // namespace talverine
