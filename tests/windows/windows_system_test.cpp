// The Windows backend's readings of the machine, made by the functions bound
// by name, and the security centre's honest "unknown" where it is missing.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <algorithm>

#include "core/probes.h"
#include "core/settings.h"
#include "platform/network.h"
#include "platform/process_list.h"
#include "platform/random.h"
#include "platform/security_center.h"
#include "platform/sha256.h"
#include "platform/system_stats.h"
#include "security/protection_status.h"

namespace talverine::platform {
namespace {

TEST(WindowsSystem, MemoryDiskAndProcessorCountersAreRead) {
  // Memory, disk and processor readings are checked only for sane ranges, since their values
  // depend on the machine.
  const Expected<MemoryStatus> m = memoryStatus();
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_GT(m->totalBytes, 0u);
  EXPECT_LE(m->availableBytes, m->totalBytes);
  EXPECT_LE(m->loadPercent, 100u);
  const Expected<DiskSpace> d = diskSpace();
  ASSERT_TRUE(d.ok()) << d.error();
  EXPECT_GT(d->totalBytes, 0u);
  EXPECT_LE(d->freeBytes, d->totalBytes);
  EXPECT_EQ(d->place, "C:");
  const Expected<SystemTimes> a = systemTimes();
  // The pause lets the processor counters advance between the two readings.
  Sleep(50);
  const Expected<SystemTimes> b = systemTimes();
  ASSERT_TRUE(a.ok() && b.ok()) << a.error() << b.error();
  EXPECT_GE(b->kernel, a->kernel);
  // Example: over the pause, 40 idle, 5 busy kernel and 5 user units give a kernel delta of 45 and
  // a user delta of 5, so 50 ≥ 40.
  EXPECT_GE(b->kernel + b->user - a->kernel - a->user, b->idle - a->idle);  // kernel time includes idle time
}

TEST(WindowsSystem, TheProcessListHoldsThisProgram) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring name(self, n);
  // GetModuleFileNameW returns the full path without the null, and only the part after the last
  // backslash is kept to compare with the list entries.
  name = name.substr(name.find_last_of(L'\\') + 1);
  std::string utf8Name(name.begin(), name.end());
  const auto list = processList();
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const ProcessMemory& p) { return p.executable == utf8Name; });
  ASSERT_NE(found, list.end()) << utf8Name;
  EXPECT_GT(found->workingSetBytes, 0u);
}

// Windows Server and Wine have no security centre: no wscapi.dll, or no
// provider answering. The reading is then unknown, never good.
TEST(WindowsSystem, AMissingSecurityCentreReadsAsUnknown) {
  // Whether wscapi.dll loads from System32 decides if this machine has a security centre; the
  // provider reading is taken before the library is released.
  const HMODULE wscapi = LoadLibraryExW(L"wscapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const Expected<ProviderHealth> antivirus = securityProviderHealth(kProviderAntivirus);
  if (wscapi) {
    FreeLibrary(wscapi);
    GTEST_SKIP() << "this system has a security centre; its reading is checked by hand";
  }
  EXPECT_EQ(antivirus.error(), "état de sécurité indisponible");
  // The full health check then reports two checks, each at "check", and "check" overall, never a
  // good result.
  const Result r = securityHealthCheck(*systemProbes(), Settings::fromBuild());
  EXPECT_EQ(r.level, "check");
  ASSERT_EQ(r.checks.size(), 2u);
  EXPECT_EQ(r.checks[0].status, "check");
  EXPECT_EQ(r.checks[1].status, "check");
}

TEST(WindowsSystem, DigestAndRandomComeFromTheSystem) {
  Sha256 digest;
  digest.update("ab");
  // Feeding the input in two pieces checks that updates accumulate instead of restarting the
  // digest.
  digest.update("c");
  EXPECT_EQ(digest.hexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  unsigned char a[32] = {}, b[32] = {};
  ASSERT_TRUE(randomBytes(a, sizeof a).ok());
  ASSERT_TRUE(randomBytes(b, sizeof b).ok());
  // Two 32-byte draws are expected to differ; identical output would mean the source is not
  // random.
  EXPECT_NE(std::string(a, a + 32), std::string(b, b + 32));
}

TEST(WindowsNetwork, LoopbackConnectionsAndLookups) {
  WSADATA data{};
  // Winsock must be started in this process before the sockets below can be made.
  WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed port asks the system for any free loopback port; getsockname reads the chosen one
  // back.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  int size = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  const int port = ntohs(address.sin_port);
  // The listen backlog accepts the connection without a call to accept.
  EXPECT_TRUE(tcpConnect("127.0.0.1", port, std::chrono::milliseconds(2000)).ok());
  closesocket(listener);
  // Once the listener is closed the same port refuses, so tcpConnect must report failure.
  EXPECT_FALSE(tcpConnect("127.0.0.1", port, std::chrono::milliseconds(2000)).ok());
  const Status local = resolveHost("localhost", std::chrono::milliseconds(2000));
  EXPECT_TRUE(local.ok()) << local.error();
  const Expected<InterfaceList> interfaces = networkInterfaces();
  EXPECT_TRUE(interfaces.ok()) << interfaces.error();
}

}  // namespace
}  // namespace talverine::platform
