#pragma once
// How the Linux reading of the protection state turns what it found into the
// security centre's health values, kept apart from the reading so that it is
// tested on captured tool output and chosen facts.

#include <string>
#include <string_view>
#include <vector>

#include "platform/security_center.h"

namespace talverine::platform {

enum class Seen { yes, no, cannotTell };

/// What the machine shows of a resident virus scanner (the ClamAV daemon).
struct ResidentScanner {
  bool processesVisible = false;  // every process can be seen, not only the user's own
  bool installed = false;         // its program is on the disk
  bool running = false;
  Seen signatures = Seen::cannotTell;  // a signature database beside it
};

/// Good only when it runs with signatures; not monitored when there is none; a
/// failure when the state cannot be seen. Installed but stopped, or running
/// without signatures, protects nothing: poor.
ProviderHealth antivirusHealth(const ResidentScanner& scanner);

/// The folder a clamd configuration names with DatabaseDirectory, or the
/// usual one when it names none.
std::string clamdDatabaseDir(std::string_view configText);

/// Whether `nft list ruleset` shows a rule, or a base chain that drops by default.
bool nftRulesetHasRules(std::string_view text);
/// Whether iptables-save output shows a rule, or a built-in chain that drops by default.
bool iptablesSaveHasRules(std::string_view text);

enum class FirewallSign { active, inactive, cannotTell, absent };

/// A ruleset tool's answer: rules mean active; an empty ruleset means inactive
/// only when it was read with every right (`privileged`), since a reader
/// without them may be shown nothing.
FirewallSign rulesetSign(bool toolFound, int exitCode, bool hasRules, bool privileged);
/// `firewall-cmd --state`: 0 running, 252 not running; anything else says nothing.
FirewallSign firewalldSign(bool toolFound, int exitCode);

/// Good when any firewall is active; a failure when one could not be read or
/// none could be asked; poor when those that answered show none.
ProviderHealth firewallHealth(const std::vector<FirewallSign>& signs);

}  // namespace talverine::platform
