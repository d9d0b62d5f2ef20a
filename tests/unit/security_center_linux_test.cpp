/*
 * Table-driven checks of the Linux security parsers, each a pure function fed text or facts that
 * would otherwise be read from the machine: resident scanner state, clamd configuration, signature
 * file headers, process facts, nft and iptables listings and the firewall tools' answers. The two
 * health tests check a combined Expected, which either holds a health value or carries a non-empty
 * error. The other tests hold each parser alone to a verdict, so no test here touches the real
 * system. Each parameterized suite prints and names a case by its name field, so a failure points
 * at a single row.
 */
#include <gtest/gtest.h>

#include "platform/linux/security_parsers.h"

namespace talverine::platform {
namespace {

// Marks, in an expected-health column, a call that must fail. The health values expected here are
// only 0, 1 and 2, so -1 cannot be mistaken for one of them.
constexpr int64_t kFailure = -1;

// One row of the resident-scanner table: the name used as the test suffix, the facts passed in,
// and the health the call must yield.
struct ScannerCase {
  const char* name;
  ResidentScanner scanner;
  int64_t health;  // kFailure: the reading must fail
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ScannerCase& c, std::ostream* os) {
  *os << c.name;
}

using Sig = Signatures;
// Health is 0 only with all three flags true and signatures current. A stopped or unsigned
// scanner, or out-of-date signatures, give 2, and nothing installed gives 1. Both rows with the
// first flag false fail, even the one that otherwise looks healthy. Unreadable signatures fail
// only when the scanner runs; when it is stopped or absent, the other flags already decide 2 or 1.
const ScannerCase kScannerCases[] = {
    {"RunningWithCurrentSignatures", {true, true, true, Sig::current}, 0},
    {"NoneInstalled", {true, false, false, Sig::cannotTell}, 1},
    {"InstalledButStopped", {true, true, false, Sig::cannotTell}, 2},
    {"RunningWithoutSignatures", {true, true, true, Sig::none}, 2},
    {"RunningWithOutOfDateSignatures", {true, true, true, Sig::outOfDate}, 2},
    {"SignaturesUnreadable", {true, true, true, Sig::cannotTell}, kFailure},
    {"OtherUsersProcessesHidden", {false, true, false, Sig::cannotTell}, kFailure},
    {"HiddenEvenWhenSeenRunning", {false, true, true, Sig::current}, kFailure},
};

class ResidentScannerHealth : public ::testing::TestWithParam<ScannerCase> {};

// A failing case checks only the error text, so the test does not depend on whatever health a
// failed Expected might hold.
TEST_P(ResidentScannerHealth, GoodOnlyWithEvidence) {
  const ScannerCase& c = GetParam();
  const Expected<ProviderHealth> h = antivirusHealth(c.scanner);
  if (c.health == kFailure) {
    EXPECT_FALSE(h.error().empty());
  } else {
    // ASSERT rather than EXPECT: a failed reading stops here, printing its error, before h-> is
    // dereferenced.
    ASSERT_TRUE(h.ok()) << h.error();
    EXPECT_EQ(h->health, c.health);
  }
}

// The generator makes each case's name the test suffix, so the names must stay unique and limited
// to letters, digits and underscores for gtest to accept them.
INSTANTIATE_TEST_SUITE_P(Cases, ResidentScannerHealth, ::testing::ValuesIn(kScannerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClamdConfig, DatabaseDirectory) {
  // Empty text falls back to /var/lib/clamav. The directive is found among other lines. A
  // commented copy is skipped, and a tab separator and trailing spaces are trimmed. A key that
  // only begins with DatabaseDirectory does not match and also falls back.
  const std::pair<const char*, const char*> cases[] = {
      {"", "/var/lib/clamav"},
      {"LocalSocket /run/clamav/clamd.ctl\nDatabaseDirectory /srv/clamav\nUser clamav\n", "/srv/clamav"},
      {"#DatabaseDirectory /elsewhere\nDatabaseDirectory\t/opt/db  \n", "/opt/db"},
      {"DatabaseDirectoryExtra /wrong\n", "/var/lib/clamav"},
  };
  for (const auto& [text, dir] : cases) EXPECT_EQ(clamdDatabaseDir(text), dir) << text;
}

// Signature file headers as freshclam leaves them (.cvd as downloaded, .cld
// once updated in place), padded with spaces to 512 bytes.
constexpr int64_t kDec14 = 1765697100;  // 14 Dec 2025 07:25 UTC

// The build time is the header's last colon-separated field, read as seconds exactly as written.
// Trailing space padding, 300 or 20 spaces, is ignored. A header with that field missing or not a
// number gives nothing, as do binary bytes and empty text.
TEST(Signatures, BuildTimeComesFromTheHeaderLine) {
  const std::pair<std::string, std::optional<int64_t>> cases[] = {
      {"ClamAV-VDB:14 Dec 2025 07-25 +0000:27488:2068616:90:5a4b1b4c0e06e0c64fbc1a3a6e3b3c2d:"
       "xQ7aQ8QXbI7uR0E:raynman:1765697100" +
           std::string(300, ' '),
       kDec14},
      {"ClamAV-VDB:14 Dec 2025 07-25 +0000:27488:2068616:90:X:X:raynman:1765697100                    ", kDec14},
      {"ClamAV-VDB:16 Sep 2021 08-32 -0400:62:6647427:90:X:X:sigmgr:1631795544", 1631795544},
      {"ClamAV-VDB:14 Dec 2025 07-25 +0000:27488:2068616:90:X:X:raynman", std::nullopt},
      {"ClamAV-VDB:14 Dec 2025 07-25 +0000:27488:2068616:90:X:X:raynman:soon", std::nullopt},
      {"\x1f\x8b\x08\x00 not a header", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [header, time] : cases) EXPECT_EQ(signatureBuildTime(header), time) << header;
}

// Freshness takes the build time of each signature file found and the current clock. The newest
// readable time decides, so one fresh file makes the set current beside an old one. No file at all
// gives none. An unreadable file changes the answer only when the readable ones are old: it might
// have been the newer one, so the result is cannotTell.
TEST(Signatures, CurrentOnlyWhenTheNewestIsAtMostAWeekOld) {
  constexpr int64_t kDay = 24 * 3600;
  // now is 3 days after the fresh build, and old is 30 days before it. The fresh file is therefore
  // 3 days old and the old ones at least 33, on either side of the 7-day line. That line is
  // inclusive: exactly 7*86400 seconds old is still current, one second more is out of date, and a
  // build time ahead of the clock also counts as current.
  const int64_t now = kDec14 + 3 * kDay;
  const int64_t old = kDec14 - 30 * kDay;
  struct Case {
    const char* name;
    std::vector<std::optional<int64_t>> times;
    Signatures expected;
  };
  const Case cases[] = {
      {"FreshDailyOldMain", {kDec14, old}, Sig::current},
      {"AllOld", {old, old - kDay}, Sig::outOfDate},
      {"ExactlySevenDays", {now - 7 * kDay}, Sig::current},
      {"SevenDaysAndASecond", {now - 7 * kDay - 1}, Sig::outOfDate},
      {"BuiltAfterThisClock", {now + kDay}, Sig::current},
      {"NoFile", {}, Sig::none},
      {"OldBesideUnreadable", {old, std::nullopt}, Sig::cannotTell},
      {"FreshBesideUnreadable", {kDec14, std::nullopt}, Sig::current},
  };
  for (const Case& c : cases) EXPECT_EQ(signatureFreshness(c.times, now), c.expected) << c.name;
}

// A process counts as the installed daemon only by facts the user's own programs cannot forge. A
// readable executable path must equal the installed path, and a trailing " (deleted)" is
// tolerated. With no readable path, the process must run under an account other than the caller's
// and its command line must name the installed path. A matching short name alone never suffices.
TEST(ClamdProcess, OnlyTheInstalledProgramCounts) {
  // kUser plays the account running the check, passed as the last argument; kClamav stands for any
  // other account.
  constexpr unsigned kUser = 1000, kClamav = 109;
  constexpr std::string_view kInstalled = "/usr/sbin/clamd";
  struct Case {
    const char* name;
    ProcessFacts process;
    bool daemon;
  };
  const Case cases[] = {
      {"InstalledDaemonSeenByRoot", {"/usr/sbin/clamd", "clamd", "/usr/sbin/clamd", kClamav}, true},
      {"ReplacedByAnUpdateWhileRunning", {"/usr/sbin/clamd (deleted)", "clamd", "/usr/sbin/clamd", kClamav}, true},
      {"UsersOwnProgramNamedClamd", {"/home/marie/.cache/clamd", "clamd", "/usr/sbin/clamd", kUser}, false},
      {"ScriptRenamedToClamd", {"/usr/bin/python3.11", "clamd", "clamd", kUser}, false},
      // An ordinary user may not read the daemon's executable: its account
      // and command line tell, which the user's own programs cannot take.
      {"OtherAccountsDaemon", {std::nullopt, "clamd", "/usr/sbin/clamd", kClamav}, true},
      {"OtherAccountsOtherProgram", {std::nullopt, "clamd", "/opt/x/clamd-fake", kClamav}, false},
      {"OwnUnreadableProcess", {std::nullopt, "clamd", "/usr/sbin/clamd", kUser}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isInstalledProgram(c.process, kInstalled, kUser), c.daemon) << c.name;
  // An empty installed path matches nothing, not even a process whose executable and account would
  // otherwise pass.
  EXPECT_FALSE(isInstalledProgram({"/usr/sbin/clamd", "clamd", "", kClamav}, "", kUser));
}

// One listing and whether it must count as filtering incoming traffic; both the nft and the
// iptables tables use it.
struct RulesetCase {
  const char* name;
  const char* text;
  bool filtersInput;
};

void PrintTo(const RulesetCase& c, std::ostream* os) {
  *os << c.name;
}

// Listings as `nft list ruleset` prints them.
const RulesetCase kNftCases[] = {
    {"EmptyRuleset", "", false},
    {"DebianDefaultAcceptingEverything",
     "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy accept;\n\t}\n"
     "\tchain forward {\n\t\ttype filter hook forward priority filter; policy accept;\n\t}\n"
     "\tchain output {\n\t\ttype filter hook output priority filter; policy accept;\n\t}\n}\n",
     false},
    {"ContainersOnly",
     "table ip nat {\n\tchain DOCKER {\n\t\tiifname \"docker0\" counter packets 0 bytes 0 return\n\t}\n"
     "\tchain POSTROUTING {\n\t\ttype nat hook postrouting priority srcnat; policy accept;\n"
     "\t\toifname != \"docker0\" ip saddr 172.17.0.0/16 counter packets 3 bytes 180 masquerade\n\t}\n}\n"
     "table ip filter {\n\tchain DOCKER {\n\t}\n"
     "\tchain FORWARD {\n\t\ttype filter hook forward priority filter; policy drop;\n"
     "\t\tcounter packets 0 bytes 0 jump DOCKER-USER\n\t}\n"
     "\tchain DOCKER-USER {\n\t\tcounter packets 0 bytes 0 return\n\t}\n}\n",
     false},
    {"LibvirtOnly",
     "table ip filter {\n\tchain INPUT {\n\t\ttype filter hook input priority filter; policy accept;\n"
     "\t\tcounter packets 120 bytes 9000 jump LIBVIRT_INP\n\t}\n"
     "\tchain LIBVIRT_INP {\n\t\tiifname \"virbr0\" udp dport 53 counter packets 0 bytes 0 accept\n"
     "\t\tiifname \"virbr0\" tcp dport 67 counter packets 0 bytes 0 accept\n\t}\n}\n",
     false},
    {"InputPolicyDrop",
     "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy drop;\n"
     "\t\tct state established,related accept\n\t\tiif \"lo\" accept\n\t}\n}\n",
     true},
    {"UfwEnabledThroughIptablesNft",
     "table ip filter {\n\tchain INPUT {\n\t\ttype filter hook input priority filter; policy drop;\n"
     "\t\tcounter packets 0 bytes 0 jump ufw-before-logging-input\n\t}\n"
     "\tchain ufw-user-input {\n\t}\n}\n",
     true},
    {"FirewalldEndsByRejecting",
     "table inet firewalld {\n\tchain filter_INPUT {\n\t\ttype filter hook input priority filter + 10; policy accept;\n"
     "\t\tct state { established, related } accept\n\t\tiifname \"lo\" accept\n"
     "\t\tjump filter_INPUT_ZONES\n\t\treject with icmpx admin-prohibited\n\t}\n"
     "\tchain filter_INPUT_ZONES {\n\t\tgoto filter_IN_public\n\t}\n}\n",
     true},
    {"EndsByDroppingWithCounter",
     "table ip6 guard {\n\tchain in {\n\t\ttype filter hook input priority 0; policy accept;\n"
     "\t\ttcp dport 22 accept\n\t\tlog prefix \"refus drop \" counter packets 4 bytes 240 drop comment \"fin\"\n"
     "\t}\n}\n",
     true},
    {"LastRuleDropsOnlySome",
     "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy accept;\n"
     "\t\tct state invalid drop\n\t}\n}\n",
     false},
    {"BridgeFamilyDoesNotCount",
     "table bridge filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy drop;\n\t}\n}\n",
     false},
    {"OutputDropIsNotAnInputFilter",
     "table inet filter {\n\tchain output {\n\t\ttype filter hook output priority filter; policy drop;\n\t}\n}\n",
     false},
    {"SetsBesideTheChain",
     "table inet filter {\n\tset blocked {\n\t\ttype ipv4_addr\n\t\telements = { 10.0.0.1, 10.0.0.2 }\n\t}\n"
     "\tchain input {\n\t\ttype filter hook input priority filter; policy drop;\n\t}\n}\n",
     true},
};

class NftRuleset : public ::testing::TestWithParam<RulesetCase> {};
// A listing counts only through a chain hooked on input in an ip, ip6 or inet table. That chain
// must have policy drop, or end with a rule that drops or rejects everything. Such a last rule may
// carry counters, a log prefix or a comment, but not a match such as ct state invalid. Forward or
// output chains, bridge tables, nat chains and accepting jumps never count, and sets beside the
// chain do not disturb the reading.
TEST_P(NftRuleset, SeesAnInputFilter) {
  EXPECT_EQ(nftFiltersInput(GetParam().text), GetParam().filtersInput);
}
INSTANTIATE_TEST_SUITE_P(Cases, NftRuleset, ::testing::ValuesIn(kNftCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In iptables-save form only the *filter table's INPUT chain counts. A DROP policy makes it
// filter. So does a last -A INPUT rule that jumps to DROP or REJECT, where a comment match does
// not count as a condition but a source match does. DROP policies on FORWARD or in the mangle
// table, and jumps to other chains, leave it unfiltered.
const RulesetCase kIptablesCases[] = {
    {"NothingLoaded", "", false},
    {"ContainersOnly",
     "# Generated by iptables-save v1.8.9\n*nat\n:PREROUTING ACCEPT [0:0]\n:POSTROUTING ACCEPT [0:0]\n"
     ":DOCKER - [0:0]\n-A POSTROUTING -s 172.17.0.0/16 ! -o docker0 -j MASQUERADE\nCOMMIT\n"
     "*filter\n:INPUT ACCEPT [12:345]\n:FORWARD DROP [0:0]\n:OUTPUT ACCEPT [0:0]\n:DOCKER - [0:0]\n"
     "-A FORWARD -j DOCKER-USER\n-A FORWARD -o docker0 -j DOCKER\nCOMMIT\n",
     false},
    {"LibvirtOnly",
     "*filter\n:INPUT ACCEPT [0:0]\n:LIBVIRT_INP - [0:0]\n-A INPUT -j LIBVIRT_INP\n"
     "-A LIBVIRT_INP -i virbr0 -p udp -m udp --dport 53 -j ACCEPT\nCOMMIT\n",
     false},
    {"UfwEnabled",
     "*filter\n:INPUT DROP [0:0]\n:FORWARD DROP [0:0]\n:OUTPUT ACCEPT [0:0]\n:ufw-before-input - [0:0]\n"
     "-A INPUT -j ufw-before-logging-input\n-A INPUT -j ufw-before-input\nCOMMIT\n",
     true},
    {"EndsByRejecting",
     "*filter\n:INPUT ACCEPT [0:0]\n-A INPUT -m state --state RELATED,ESTABLISHED -j ACCEPT\n"
     "-A INPUT -m comment --comment \"tout le reste\" -j REJECT --reject-with icmp-host-prohibited\nCOMMIT\n",
     true},
    {"LastRuleDropsOnlySome", "*filter\n:INPUT ACCEPT [0:0]\n-A INPUT -s 10.0.0.5/32 -j DROP\nCOMMIT\n", false},
    {"DropPolicyOutsideTheFilterTable", "*raw\n:PREROUTING ACCEPT [0:0]\nCOMMIT\n*mangle\n:INPUT DROP [0:0]\nCOMMIT\n",
     false},
};

class IptablesRuleset : public ::testing::TestWithParam<RulesetCase> {};
TEST_P(IptablesRuleset, SeesAnInputFilter) {
  EXPECT_EQ(iptablesFiltersInput(GetParam().text), GetParam().filtersInput);
}
INSTANTIATE_TEST_SUITE_P(Cases, IptablesRuleset, ::testing::ValuesIn(kIptablesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For rulesetSign, a tool that is not there is absent and exit status 1 cannot be told. With
// status 0, a filtering listing is active. A listing with no filter reads as inactive only when
// the last flag is true, and as cannotTell otherwise. For firewalldSign, status 0 is active unless
// the zone text is trusted. Status 252 reads as inactive, while status 1 cannot be told.
TEST(FirewallSigns, EmptyRulesetTrustedOnlyWithEveryRight) {
  EXPECT_EQ(rulesetSign(false, -1, false, true), FirewallSign::absent);
  EXPECT_EQ(rulesetSign(true, 1, false, true), FirewallSign::cannotTell);  // "Operation not permitted"
  EXPECT_EQ(rulesetSign(true, 0, true, false), FirewallSign::active);
  EXPECT_EQ(rulesetSign(true, 0, false, false), FirewallSign::cannotTell);
  EXPECT_EQ(rulesetSign(true, 0, false, true), FirewallSign::inactive);
  EXPECT_EQ(firewalldSign(false, -1, ""), FirewallSign::absent);
  EXPECT_EQ(firewalldSign(true, 0, "public\n"), FirewallSign::active);
  EXPECT_EQ(firewalldSign(true, 0, ""), FirewallSign::active);  // running, zone not told
  EXPECT_EQ(firewalldSign(true, 0, "trusted\n"), FirewallSign::inactive);
  EXPECT_EQ(firewalldSign(true, 252, ""), FirewallSign::inactive);
  EXPECT_EQ(firewalldSign(true, 1, ""), FirewallSign::cannotTell);
}

// The ENABLED key decides: yes, with or without quotes and surrounding spaces, is active, and no
// is inactive. Commented lines are skipped. A missing key or any other value cannot be told. With
// no text at all, the second argument alone chooses between absent and cannotTell.
TEST(FirewallSigns, UfwStateFile) {
  const std::pair<std::optional<std::string>, FirewallSign> cases[] = {
      {"# /etc/ufw/ufw.conf\n#\n\n# Set to yes to start on boot.\nENABLED=yes\n\nLOGLEVEL=low\n", FirewallSign::active},
      {"ENABLED=no\nLOGLEVEL=low\n", FirewallSign::inactive},
      {"  ENABLED=\"yes\"  \n", FirewallSign::active},
      {"#ENABLED=yes\nENABLED=no\n", FirewallSign::inactive},
      {"LOGLEVEL=low\n", FirewallSign::cannotTell},
      {"ENABLED=maybe\n", FirewallSign::cannotTell},
  };
  for (const auto& [text, sign] : cases) EXPECT_EQ(ufwSign(text, true), sign) << *text;
  EXPECT_EQ(ufwSign(std::nullopt, false), FirewallSign::absent);
  EXPECT_EQ(ufwSign(std::nullopt, true), FirewallSign::cannotTell);
}

// One active sign makes health 0, whatever the others say. Without one, all-inactive-or-absent
// gives 2. An inactive sign beside a cannotTell fails, since the unread one might have been
// active. All absent, or no signs at all, also fail.
TEST(FirewallHealth, GoodOnlyWhenOneIsActive) {
  using S = FirewallSign;
  const std::pair<std::vector<S>, int64_t> cases[] = {
      {{S::cannotTell, S::absent, S::active}, 0},
      {{S::inactive, S::inactive, S::absent}, 2},
      {{S::inactive, S::cannotTell}, kFailure},
      {{S::absent, S::absent, S::absent, S::absent}, kFailure},
      {{}, kFailure},
  };
  for (const auto& [signs, health] : cases) {
    const Expected<ProviderHealth> h = firewallHealth(signs);
    if (health == kFailure) {
      // Streams the number of signs so a failure shows which row it was.
      EXPECT_FALSE(h.error().empty()) << signs.size();
    } else {
      ASSERT_TRUE(h.ok()) << h.error();
      EXPECT_EQ(h->health, health);
    }
  }
}

}  // namespace
}  // namespace talverine::platform
