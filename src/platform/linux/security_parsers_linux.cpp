/*
 * Turns raw readings of the Linux protection probes into verdicts. ClamAV header times and scanner
 * facts become antivirus health. nft and iptables-save listings, ufw's configuration and
 * firewall-cmd results become FirewallSign values, and those signs become one firewall health.
 * Every function depends only on its arguments, including the current time, so they can be called
 * in any order.
 */
#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/linux/security_parsers.h"
#include "platform/linux/text_fields.h"

namespace talverine::platform {
namespace {

constexpr int64_t kHealthGood = 0;
constexpr int64_t kHealthUnmonitored = 1;
constexpr int64_t kHealthPoor = 2;

constexpr int kFirewalldNotRunning = 252;

// The rule without its quoted texts (comments, log prefixes), which may hold any word.
std::string withoutQuotes(std::string_view rule) {
  std::string out;
  bool quoted = false;
  for (const char c : rule) {
    if (c == '"') {
      quoted = !quoted;
      out += ' ';
    } else if (!quoted) {
      out += c;
    }
  }
  return out;
}

bool allDigits(std::string_view w) {
  // An empty word is not digits, nor is one with a sign or any other character.
  return !w.empty() && std::all_of(w.begin(), w.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// An nft rule that drops or rejects whatever reaches it: no match before the
// verdict, only counting and logging.
bool refusesAll(std::string_view rule) {
  // Trace: `counter packets 12 bytes 900 log prefix "in: " level info drop` returns true, because
  // every word before drop is bookkeeping. `tcp dport 22 drop` returns false at "tcp". An empty
  // rule returns false.
  const std::string bare = withoutQuotes(rule);
  bool afterLevel = false;
  for (const auto word : splitFields(bare)) {
    if (word == "drop" || word == "reject") return true;
    const bool bookkeeping = afterLevel || allDigits(word) || word == "counter" || word == "packets" ||
                             word == "bytes" || word == "log" || word == "prefix" || word == "level" ||
                             word == "comment";
    if (!bookkeeping) return false;
    // Only the single word after "level" is excused.
    afterLevel = word == "level";
  }
  return false;
}

// "-A INPUT -j DROP", "-A INPUT -j REJECT --reject-with icmp-host-prohibited",
// with or without a comment.
bool iptablesRefusesAll(std::string_view rule) {
  // Trace: `-A INPUT -m comment --comment "x" -j REJECT --reject-with icmp-host-prohibited` skips
  // the comment words and finds -j REJECT followed by --reject-with, giving true. Any match such
  // as `-p tcp` gives false, as does an empty rule.
  const std::string bare = withoutQuotes(rule);
  const auto words = splitFields(bare);
  size_t i = 2;  // after "-A INPUT"
  while (i + 1 < words.size() && ((words[i] == "-m" && words[i + 1] == "comment") || words[i] == "--comment")) {
    i += words[i] == "--comment" ? 1 : 2;
  }
  // The verdict must end the rule or be followed by --reject-with; any other trailing option
  // fails.
  return i + 1 < words.size() && words[i] == "-j" && (words[i + 1] == "DROP" || words[i + 1] == "REJECT") &&
         (i + 2 == words.size() || words[i + 2] == "--reject-with");
}

}  // namespace

Expected<ProviderHealth> antivirusHealth(const ResidentScanner& s) {
  // Visibility is checked first, since a daemon under another account that cannot be seen would
  // otherwise read as stopped.
  if (!s.processesVisible) return Error{"liste des processus incomplète"};
  if (!s.running) return ProviderHealth{s.installed ? kHealthPoor : kHealthUnmonitored};
  switch (s.signatures) {
    case Signatures::current:
      return ProviderHealth{kHealthGood};
    case Signatures::outOfDate:
    case Signatures::none:
      return ProviderHealth{kHealthPoor};
    case Signatures::cannotTell:
      // A running daemon with unknown signatures falls out of the switch into an error.
      break;
  }
  return Error{"base de signatures illisible"};
}

std::optional<int64_t> signatureBuildTime(std::string_view header) {
  constexpr std::string_view kMagic = "ClamAV-VDB:";
  if (!header.starts_with(kMagic)) return std::nullopt;
  // Only the first line of the header counts.
  header = header.substr(0, header.find('\n'));
  size_t start = 0;
  for (int field = 0; field < 8; ++field) {
    start = header.find(':', start);
    if (start == std::string_view::npos) return std::nullopt;
    ++start;
  }
  // The header is padded with spaces to its fixed size.
  const std::string_view value = trimmed(header.substr(start, header.find(':', start) - start));
  int64_t seconds = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // A non-numeric value, trailing text, zero or a negative value gives nothing.
  if (ec != std::errc() || end != value.data() + value.size() || seconds <= 0) return std::nullopt;
  return seconds;
}

Signatures signatureFreshness(const std::vector<std::optional<int64_t>>& buildTimes, int64_t now) {
  // Only files present are passed in, so an empty list means no signatures at all.
  if (buildTimes.empty()) return Signatures::none;
  std::optional<int64_t> newest;
  bool unreadable = false;
  for (const auto& t : buildTimes) {
    unreadable = unreadable || !t;
    if (t && (!newest || *t > *newest)) newest = t;
  }
  // Exactly seven days old still counts as current. Trace with a newest time 10 days old: if an
  // unreadable file is also present the result is cannotTell, else outOfDate.
  if (newest && now - *newest <= kSignaturesCurrentFor) return Signatures::current;
  // An unreadable file might be the fresh one.
  return unreadable ? Signatures::cannotTell : Signatures::outOfDate;
}

bool isInstalledProgram(const ProcessFacts& p, std::string_view installedPath, unsigned ourAccount) {
  if (installedPath.empty()) return false;
  if (p.executable) {
    // A program replaced on disk by an update while it runs.
    constexpr std::string_view kReplaced = " (deleted)";
    std::string_view exe = *p.executable;
    if (exe.size() > kReplaced.size() && exe.substr(exe.size() - kReplaced.size()) == kReplaced) {
      exe.remove_suffix(kReplaced.size());
    }
    return exe == installedPath;
  }
  // When the path has no slash, rfind gives npos and +1 wraps to 0, so the whole path is the name.
  const std::string_view name = installedPath.substr(installedPath.rfind('/') + 1);
  return p.owner != ourAccount && p.command == name && (p.firstArgument == installedPath || p.firstArgument == name);
}

std::string clamdDatabaseDir(std::string_view configText) {
  std::string dir = "/var/lib/clamav";
  constexpr std::string_view kKey = "DatabaseDirectory";
  forEachLine(configText, [&](std::string_view line) {
    // The key must be followed by a space or tab, so DatabaseDirectoryX does not match, and a line
    // starting with '#' never starts with the key. The first non-empty value wins, and with none
    // the default folder stays.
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

bool nftFiltersInput(std::string_view text) {
  // Tracks brace depth: depth 1 is a table and depth 2 a chain. Each chain's type, policy and last
  // rule are judged when it closes.
  int depth = 0;
  bool filterFamily = false;
  bool inChain = false;
  bool inputHook = false;
  bool dropPolicy = false;
  std::string_view lastRule;
  bool found = false;
  forEachLine(text, [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return false;
    // Blocks deeper than a chain, such as sets, raise the depth, so their lines are ignored as
    // rules.
    if (line.back() == '{') {
      ++depth;
      const auto words = splitFields(line);
      if (depth == 1) {
        filterFamily =
            words.size() >= 2 && words[0] == "table" && (words[1] == "inet" || words[1] == "ip" || words[1] == "ip6");
      } else if (depth == 2 && words[0] == "chain") {
        inChain = true;
        // Reset per chain, so one chain's policy never carries into the next.
        inputHook = dropPolicy = false;
        lastRule = {};
      }
      return false;
    }
    if (line == "}") {
      if (inChain && depth == 2) {
        // found is reassigned at every chain's close, so it is handed back to forEachLine as soon
        // as it is true. A chain with no rules leaves lastRule empty, which refusesAll rejects.
        found = filterFamily && inputHook && (dropPolicy || refusesAll(lastRule));
        inChain = false;
      }
      // Clamped so that a stray closing brace cannot make the depth negative.
      depth = depth > 0 ? depth - 1 : 0;
      return found;
    }
    if (!inChain || depth != 2) return false;
    // "type filter hook input priority filter; policy drop;" declares a base chain.
    if (line.starts_with("type ")) {
      // Any priority counts, but "type nat hook input" does not. A type line without "policy drop"
      // clears an earlier drop policy.
      inputHook = line.starts_with("type filter hook input ");
      dropPolicy = line.find("policy drop") != std::string_view::npos;
    } else if (line.starts_with("policy ")) {
      dropPolicy = line.starts_with("policy drop");
    } else if (!line.starts_with("comment ") && !line.starts_with("devices ")) {
      // Every other line overwrites lastRule, so only the chain's final rule is judged.
      lastRule = line;
    }
    return false;
  });
  return found;
}

bool iptablesFiltersInput(std::string_view text) {
  bool inFilter = false;
  bool dropPolicy = false;
  std::string_view lastRule;
  bool found = false;
  forEachLine(text, [&](std::string_view line) {
    // Each "*table" line resets the state. Only the *filter section's INPUT policy and its last -A
    // INPUT rule decide, at its COMMIT. Trace: `:INPUT ACCEPT [0:0]`, then `-A INPUT -j DROP`,
    // then COMMIT gives true.
    if (line.starts_with("*")) {
      inFilter = line == "*filter";
      dropPolicy = false;
      lastRule = {};
    } else if (inFilter && line.starts_with(":INPUT ")) {
      dropPolicy = line.starts_with(":INPUT DROP ");
    } else if (inFilter && line.starts_with("-A INPUT ")) {
      lastRule = line;
    } else if (inFilter && line == "COMMIT") {
      found = dropPolicy || iptablesRefusesAll(lastRule);
      inFilter = false;
    }
    return found;
  });
  return found;
}

FirewallSign rulesetSign(bool toolFound, int exitCode, bool filtersInput, bool privileged) {
  // A missing tool, a failed run, then a filter decide in that order. An unprivileged reader
  // seeing no filter cannot rule one out.
  if (!toolFound) return FirewallSign::absent;
  if (exitCode != 0) return FirewallSign::cannotTell;
  if (filtersInput) return FirewallSign::active;
  return privileged ? FirewallSign::inactive : FirewallSign::cannotTell;
}

FirewallSign ufwSign(const std::optional<std::string>& configText, bool installed) {
  // A missing file reads as absent only when ufw itself is not installed.
  if (!configText) return installed ? FirewallSign::cannotTell : FirewallSign::absent;
  FirewallSign sign = FirewallSign::cannotTell;
  forEachLine(*configText, [&](std::string_view line) {
    if (!line.starts_with("ENABLED=")) return false;
    std::string value(trimmed(line.substr(8)));
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    // Case is folded and matching quotes removed, so ENABLED="Yes" reads as active. The first
    // ENABLED= line decides, and "#ENABLED=yes" is not one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    sign = value == "yes" ? FirewallSign::active : value == "no" ? FirewallSign::inactive : FirewallSign::cannotTell;
    return true;
  });
  return sign;
}

FirewallSign firewalldSign(bool toolFound, int exitCode, std::string_view defaultZone) {
  if (!toolFound) return FirewallSign::absent;
  if (exitCode == kFirewalldNotRunning) return FirewallSign::inactive;
  if (exitCode != 0) return FirewallSign::cannotTell;
  // The zone is trimmed because the tool's output ends with a line break.
  return trimmed(defaultZone) == "trusted" ? FirewallSign::inactive : FirewallSign::active;
}

Expected<ProviderHealth> firewallHealth(const std::vector<FirewallSign>& signs) {
  // One active sign outweighs all others. Otherwise any cannotTell gives an error rather than
  // poor, because the unread one might be filtering. Trace: {absent, inactive, cannotTell, absent,
  // absent} gives the error. All absent means nothing could be asked.
  const auto any = [&](FirewallSign s) { return std::find(signs.begin(), signs.end(), s) != signs.end(); };
  if (any(FirewallSign::active)) return ProviderHealth{kHealthGood};
  if (any(FirewallSign::cannotTell)) return Error{"pare-feu illisible sans droits d’administration"};
  if (any(FirewallSign::inactive)) return ProviderHealth{kHealthPoor};
  return Error{"aucun outil de pare-feu"};
}

}  // namespace talverine::platform
