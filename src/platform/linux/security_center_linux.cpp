// The protection state as this machine shows it to an ordinary program,
// read-only: the ClamAV daemon for the antivirus, the packet-filter rulesets
// and firewalld for the firewall. Nothing reads as good without evidence.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "platform/files.h"
#include "platform/linux/security_parsers.h"
#include "platform/process.h"
#include "platform/security_center.h"

namespace talverine::platform {
namespace {

namespace fs = std::filesystem;

constexpr auto kToolLimit = std::chrono::seconds(3);
constexpr std::array<std::string_view, 5> kSystemBinDirs = {"/usr/local/sbin", "/usr/sbin", "/sbin", "/usr/bin",
                                                            "/bin"};
constexpr std::array<std::string_view, 4> kClamdConfigs = {"/etc/clamav/clamd.conf", "/etc/clamd.d/scan.conf",
                                                           "/etc/clamd.conf", "/usr/local/etc/clamd.conf"};

// Tools are taken from the system's folders only: an administrator's tool is
// often not on the user's search path.
std::string systemTool(std::string_view name) {
  for (const auto dir : kSystemBinDirs) {
    const std::string path = joinPath(dir, name);
    if (isExecutableFile(path)) return path;
  }
  return {};
}

bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Marks the scanner running when a process of that command name is found.
// With /proc mounted to hide other users' processes, the daemon (which runs
// under its own account) could not be seen: the first process tells.
void lookForProcess(std::string_view command, ResidentScanner& s) {
  s.processesVisible = readFileText("/proc/1/comm").has_value();
  const std::string wanted = std::string(command) + "\n";
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    if (!allDigits(it->path().filename().string())) continue;
    if (readFileText(it->path().string() + "/comm") == wanted) {
      s.running = true;
      return;
    }
  }
  if (ec) s.processesVisible = false;
}

Seen signaturesIn(const std::string& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return ec == std::errc::no_such_file_or_directory ? Seen::no : Seen::cannotTell;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if ((ext == ".cvd" || ext == ".cld") && it->is_regular_file(ec) && it->file_size(ec) > 0) return Seen::yes;
  }
  return ec ? Seen::cannotTell : Seen::no;
}

std::string clamdConfigText() {
  for (const auto path : kClamdConfigs) {
    if (auto text = readFileText(std::string(path))) return *text;
  }
  return {};
}

ProviderHealth antivirus() {
  ResidentScanner s;
  s.installed = !systemTool("clamd").empty();
  lookForProcess("clamd", s);
  if (s.running) s.signatures = signaturesIn(clamdDatabaseDir(clamdConfigText()));
  return antivirusHealth(s);
}

FirewallSign ruleset(std::string_view toolName, const std::vector<std::string>& args,
                     bool (*hasRules)(std::string_view), bool privileged) {
  const std::string tool = systemTool(toolName);
  if (tool.empty()) return rulesetSign(false, -1, false, privileged);
  const RunOutcome run = runHidden(tool, args, kToolLimit);
  const int exitCode = run.error.empty() && !run.timedOut ? run.exitCode : -1;
  return rulesetSign(true, exitCode, exitCode == 0 && hasRules(run.output), privileged);
}

// ufw is not asked itself: its rules live in the iptables or nftables
// ruleset read here, and its own status line is translated.
ProviderHealth firewall() {
  const bool privileged = ::geteuid() == 0;
  std::vector<FirewallSign> signs = {
      ruleset("nft", {"list", "ruleset"}, nftRulesetHasRules, privileged),
      ruleset("iptables-save", {}, iptablesSaveHasRules, privileged),
      ruleset("ip6tables-save", {}, iptablesSaveHasRules, privileged),
  };
  const std::string firewalld = systemTool("firewall-cmd");
  if (firewalld.empty()) {
    signs.push_back(firewalldSign(false, -1));
  } else {
    const RunOutcome run = runHidden(firewalld, {"--state"}, kToolLimit);
    signs.push_back(firewalldSign(true, run.error.empty() && !run.timedOut ? run.exitCode : -1));
  }
  return firewallHealth(signs);
}

}  // namespace

ProviderHealth securityProviderHealth(uint32_t provider) {
  switch (provider) {
    case kProviderAntivirus:
      return antivirus();
    case kProviderFirewall:
      return firewall();
    default:
      return {-1, "fournisseur inconnu"};
  }
}

}  // namespace talverine::platform
