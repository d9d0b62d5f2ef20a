#include <algorithm>

#include "platform/linux/security_parsers.h"

namespace talverine::platform {
namespace {

constexpr int64_t kHealthGood = 0;
constexpr int64_t kHealthUnmonitored = 1;
constexpr int64_t kHealthPoor = 2;

constexpr int kFirewalldNotRunning = 252;

// Without the white space around it.
std::string_view trimmed(std::string_view line) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = line.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kSpace) - first + 1);
}

template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (visit(trimmed(text.substr(start, end - start)))) return;
    start = end + 1;
  }
}

}  // namespace

ProviderHealth antivirusHealth(const ResidentScanner& s) {
  if (!s.processesVisible) return {-1, "liste des processus incomplète"};
  if (!s.running) return {s.installed ? kHealthPoor : kHealthUnmonitored, ""};
  switch (s.signatures) {
    case Seen::yes:
      return {kHealthGood, ""};
    case Seen::no:
      return {kHealthPoor, ""};
    case Seen::cannotTell:
      break;
  }
  return {-1, "base de signatures illisible"};
}

std::string clamdDatabaseDir(std::string_view configText) {
  std::string dir = "/var/lib/clamav";
  constexpr std::string_view kKey = "DatabaseDirectory";
  forEachLine(configText, [&](std::string_view line) {
    if (!line.starts_with(kKey) || line.size() == kKey.size() ||
        (line[kKey.size()] != ' ' && line[kKey.size()] != '\t')) {
      return false;
    }
    const std::string_view value = trimmed(line.substr(kKey.size()));
    if (value.empty()) return false;
    dir = value;
    return true;
  });
  return dir;
}

bool nftRulesetHasRules(std::string_view text) {
  bool inChain = false;
  bool found = false;
  forEachLine(text, [&](std::string_view line) {
    if (!inChain) {
      inChain = line.starts_with("chain ") && line.back() == '{';
      return false;
    }
    if (line == "}") {
      inChain = false;
      return false;
    }
    if (line.empty() || line.starts_with("#") || line.starts_with("comment ") || line.starts_with("devices ")) {
      return false;
    }
    // The declaration of a base chain is not a rule, but its default policy may be one.
    if (line.starts_with("type ") || line.starts_with("policy ")) {
      found = line.find("policy drop") != std::string_view::npos;
      return found;
    }
    found = true;
    return true;
  });
  return found;
}

bool iptablesSaveHasRules(std::string_view text) {
  bool found = false;
  forEachLine(text, [&](std::string_view line) {
    // ":INPUT DROP [0:0]" is a built-in chain's policy; user chains show "-".
    found = line.starts_with("-A ") || (line.starts_with(":") && line.find(" DROP ") != std::string_view::npos);
    return found;
  });
  return found;
}

FirewallSign rulesetSign(bool toolFound, int exitCode, bool hasRules, bool privileged) {
  if (!toolFound) return FirewallSign::absent;
  if (exitCode != 0) return FirewallSign::cannotTell;
  if (hasRules) return FirewallSign::active;
  return privileged ? FirewallSign::inactive : FirewallSign::cannotTell;
}

FirewallSign firewalldSign(bool toolFound, int exitCode) {
  if (!toolFound) return FirewallSign::absent;
  if (exitCode == 0) return FirewallSign::active;
  if (exitCode == kFirewalldNotRunning) return FirewallSign::inactive;
  return FirewallSign::cannotTell;
}

ProviderHealth firewallHealth(const std::vector<FirewallSign>& signs) {
  const auto any = [&](FirewallSign s) { return std::find(signs.begin(), signs.end(), s) != signs.end(); };
  if (any(FirewallSign::active)) return {kHealthGood, ""};
  if (any(FirewallSign::cannotTell)) return {-1, "pare-feu illisible sans droits d’administration"};
  if (any(FirewallSign::inactive)) return {kHealthPoor, ""};
  return {-1, "aucun outil de pare-feu"};
}

}  // namespace talverine::platform
