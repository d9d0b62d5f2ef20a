// The protection state as this machine shows it to an ordinary program,
// read-only: the ClamAV daemon and the age of its signatures for the
// antivirus; ufw's state file, firewalld and the packet-filter rulesets for
// the firewall. Nothing reads as good without evidence.

#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/linux/proc_reading.h"
#include "platform/linux/security_parsers.h"
#include "platform/linux/system_root.h"
#include "platform/process.h"
#include "platform/security_center.h"

namespace talverine::platform {
namespace {

namespace fs = std::filesystem;

constexpr auto kToolLimit = std::chrono::seconds(3);
constexpr std::array<std::string_view, 4> kClamdConfigs = {"/etc/clamav/clamd.conf", "/etc/clamd.d/scan.conf",
                                                           "/etc/clamd.conf", "/usr/local/etc/clamd.conf"};
constexpr std::array<std::string_view, 4> kSignatureFiles = {"daily.cld", "daily.cvd", "main.cld", "main.cvd"};
// The header line of a signature file fits in its first 512 bytes.
constexpr size_t kSignatureHeaderSize = 512;

std::string resolved(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::canonical(path, ec);
  return ec ? path : p.string();
}

// With /proc mounted to hide other users' processes, the daemon (which runs
// under its own account) could not be seen: the first process tells.
void lookForDaemon(const std::string& installed, ResidentScanner& s) {
  const auto pids = processIds();
  s.processesVisible = pids && processFile("1", "comm").has_value();
  if (!pids || installed.empty()) return;
  const std::string name = installed.substr(installed.rfind('/') + 1);
  const unsigned us = ::getuid();
  for (const auto& pid : *pids) {
    if (processFile(pid, "comm") != name + "\n") continue;
    if (isInstalledProgram(processFacts(pid), installed, us)) {
      s.running = true;
      return;
    }
  }
}

// The signature files weigh tens of megabytes: only their start is read.
std::optional<std::string> fileStart(const std::string& path, size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::string text(size, '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size)) && !in.eof()) return std::nullopt;
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

Signatures signaturesIn(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    return ec && ec != std::errc::no_such_file_or_directory ? Signatures::cannotTell : Signatures::none;
  std::vector<std::optional<int64_t>> buildTimes;
  for (const auto file : kSignatureFiles) {
    const std::string path = joinPath(dir, file);
    const bool there = fs::exists(path, ec);
    if (!there && !ec) continue;
    const auto header = there ? fileStart(path, kSignatureHeaderSize) : std::nullopt;
    buildTimes.push_back(header ? signatureBuildTime(*header) : std::nullopt);
  }
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return signatureFreshness(buildTimes, now.count());
}

std::string clamdConfigText() {
  for (const auto path : kClamdConfigs) {
    if (auto text = readFileText(systemPath(path))) return *text;
  }
  return {};
}

ResidentScanner clamdState() {
  ResidentScanner s;
  const std::string clamd = systemProgram("clamd");
  s.installed = !clamd.empty();
  lookForDaemon(clamd.empty() ? clamd : resolved(clamd), s);
  return s;
}

Expected<ProviderHealth> antivirus() {
  ResidentScanner s = clamdState();
  if (s.running) s.signatures = signaturesIn(systemPath(clamdDatabaseDir(clamdConfigText())));
  return antivirusHealth(s);
}

// The exit status of a tool that ended by itself within its time, else -1.
int exitOf(const Expected<RunOutcome>& run) {
  return run && !run->timedOut ? run->exitCode : -1;
}

FirewallSign ruleset(const std::string& toolName, const std::vector<std::string>& args,
                     bool (*filtersInput)(std::string_view), bool privileged) {
  const std::string tool = systemProgram(toolName);
  if (tool.empty()) return rulesetSign(false, -1, false, privileged);
  const Expected<RunOutcome> run = runHidden(tool, args, kToolLimit);
  const int exitCode = exitOf(run);
  return rulesetSign(true, exitCode, exitCode == 0 && filtersInput(run->output), privileged);
}

FirewallSign firewalld() {
  const std::string tool = systemProgram("firewall-cmd");
  if (tool.empty()) return firewalldSign(false, -1, "");
  const int state = exitOf(runHidden(tool, {"--state"}, kToolLimit));
  if (state != 0) return firewalldSign(true, state, "");
  const Expected<RunOutcome> zone = runHidden(tool, {"--get-default-zone"}, kToolLimit);
  return firewalldSign(true, state, exitOf(zone) == 0 ? zone->output : "");
}

// ufw and firewalld tell every user whether they filter; the rulesets
// themselves are shown to the administrator only.
Expected<ProviderHealth> firewall() {
  const bool privileged = ::geteuid() == 0;
  return firewallHealth({
      ufwSign(readFileText(systemPath("/etc/ufw/ufw.conf")), !systemProgram("ufw").empty()),
      firewalld(),
      ruleset("nft", {"list", "ruleset"}, nftFiltersInput, privileged),
      ruleset("iptables-save", {}, iptablesFiltersInput, privileged),
      ruleset("ip6tables-save", {}, iptablesFiltersInput, privileged),
  });
}

}  // namespace

Expected<ProviderHealth> securityProviderHealth(uint32_t provider) {
  switch (provider) {
    case kProviderAntivirus:
      return antivirus();
    case kProviderFirewall:
      return firewall();
    default:
      return Error{"fournisseur inconnu"};
  }
}

bool residentScannerRunning() {
  return clamdState().running;
}

}  // namespace talverine::platform
