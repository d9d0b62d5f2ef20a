#pragma once
// How the Linux reading of the protection state turns what it found into the
// security centre's health values, kept apart from the reading so that it is
// tested on captured tool output and chosen facts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/proc_parsers.h"
#include "platform/security_center.h"

namespace talverine::platform {

enum class Signatures { current, outOfDate, none, cannotTell };

/// What the machine shows of a resident virus scanner (the ClamAV daemon).
struct ResidentScanner {
  bool processesVisible = false;  // every process can be seen, not only the user's own
  bool installed = false;         // its program is on the disk
  bool running = false;           // a process of that very program runs
  Signatures signatures = Signatures::cannotTell;
};

/// Good only when it runs with current signatures; not monitored when there
/// is none; a failure when the state cannot be seen. Installed but stopped,
/// or running with no or out-of-date signatures, protects too little: poor.
[[nodiscard]] Expected<ProviderHealth> antivirusHealth(const ResidentScanner& scanner);

/// The build time (seconds since 1970) in the header line of a signature file
/// (.cvd or .cld): "ClamAV-VDB:<date>:<version>:<count>:<level>:<md5>:<sig>:<builder>:<time>".
std::optional<int64_t> signatureBuildTime(std::string_view header);

inline constexpr int64_t kSignaturesCurrentFor = 7 * 24 * 3600;

/// The signatures from the build times of the daily and main files found
/// (nothing for a file whose header could not be read): current when the
/// newest was built within the last seven days.
Signatures signatureFreshness(const std::vector<std::optional<int64_t>>& buildTimes, int64_t now);

/// Whether the process is the installed daemon (`installedPath`, resolved).
/// Its executable tells; another account's process, whose executable may not
/// be read, is taken at its command line, which this user's own programs
/// cannot fake for it.
bool isInstalledProgram(const ProcessFacts& process, std::string_view installedPath, unsigned ourAccount);

/// The folder a clamd configuration names with DatabaseDirectory, or the
/// usual one when it names none.
std::string clamdDatabaseDir(std::string_view configText);

/// Whether `nft list ruleset` filters incoming traffic: a base chain on the
/// input hook, in an inet, ip or ip6 table, whose policy drops or whose last
/// rule drops or rejects. Address translation, forwarding and container chains
/// protect nothing that reaches this computer.
bool nftFiltersInput(std::string_view text);
/// The same for iptables-save (or ip6tables-save): the INPUT chain of the
/// filter table drops by default or ends by dropping or rejecting.
bool iptablesFiltersInput(std::string_view text);

enum class FirewallSign { active, inactive, cannotTell, absent };

/// A ruleset tool's answer: an input filter means active; a ruleset without
/// one means inactive only when it was read with every right (`privileged`),
/// since a reader without them may be shown nothing.
FirewallSign rulesetSign(bool toolFound, int exitCode, bool filtersInput, bool privileged);
/// ufw's own state file (/etc/ufw/ufw.conf, readable by everyone): ENABLED=yes
/// is active, ENABLED=no inactive; nothing when ufw is not installed.
FirewallSign ufwSign(const std::optional<std::string>& configText, bool installed);
/// `firewall-cmd --state`: 0 running, 252 not running; anything else says
/// nothing. Running, it filters by its default zone, unless that zone is
/// "trusted", which lets everything in.
FirewallSign firewalldSign(bool toolFound, int exitCode, std::string_view defaultZone);

/// Good when any firewall is active; a failure when one could not be read or
/// none could be asked; poor when those that answered show none.
[[nodiscard]] Expected<ProviderHealth> firewallHealth(const std::vector<FirewallSign>& signs);

}  // namespace talverine::platform
