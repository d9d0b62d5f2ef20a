/*
 * Resolves and connects to hosts within a time limit, lists network interfaces and opens a
 * loopback listener. tcpConnect turns its timeout into one steady-clock deadline shared by the
 * lookup and every connectOne attempt. It hands getAddresses and connectOne to lookUpWithin and
 * connectFirst from address_attempts.h. networkInterfaces collects one InterfaceEntry per
 * getifaddrs record and merges them by name.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/address_attempts.h"
#include "platform/linux/proc_parsers.h"
#include "platform/network.h"

namespace talverine::platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family = 0;
};

using Addresses = AddressList<Address>;

// With numericOnly, AI_NUMERICHOST makes a host name fail instead of being looked up. EAI_SYSTEM
// means the reason is in errno rather than in gai_strerror.
Addresses getAddresses(const std::string& host, int port, bool numericOnly) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0) return {{}, rc == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(rc)};
  Addresses out;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    // Records with no address, or one longer than sockaddr_storage, are skipped so the memcpy
    // stays inside storage.
    if (!a->ai_addr || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Address addr;
    std::memcpy(&addr.storage, a->ai_addr, a->ai_addrlen);
    addr.length = a->ai_addrlen;
    addr.family = a->ai_family;
    out.list.push_back(addr);
  }
  ::freeaddrinfo(found);
  // A successful lookup that kept no usable address is still reported as an error.
  if (out.list.empty()) out.error = "aucune adresse";
  return out;
}

Addresses lookUp(const std::string& host, int port, Clock::time_point deadline) {
  return lookUpWithin<Address>(host, port, deadline, getAddresses);
}

// Rounds up, so 0.3 ms left gives 1 ms rather than 0, which would end the wait. A deadline already
// past gives 0.
int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration<double, std::milli>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

// Returns an empty string on success. The socket is closed in every case, so this only tests that
// a connection can be made. It is non-blocking so that poll can bound the wait by the deadline.
std::string connectOne(const Address& address, Clock::time_point deadline) {
  const int fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::strerror(errno);
  std::string error;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) {
    if (errno != EINPROGRESS) {
      error = std::strerror(errno);
    } else {
      pollfd p{fd, POLLOUT, 0};
      int ready = 0;
      for (;;) {
        const int wait = millisecondsUntil(deadline);
        // A deadline reached before or between waits leaves ready at 0, which is reported as
        // kTimedOut.
        if (wait == 0) break;
        ready = ::poll(&p, 1, wait);
        // On EINTR the loop retries with the remaining time recomputed.
        if (ready >= 0 || errno != EINTR) break;
      }
      if (ready < 0) {
        error = std::strerror(errno);
      } else if (ready == 0) {
        error = kTimedOut;
      } else {
        int soError = 0;
        socklen_t len = sizeof soError;
        // Writability only says the attempt finished. SO_ERROR holds its outcome, and a failing
        // getsockopt reports its own errno instead.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
        if (soError != 0) error = std::strerror(soError);
      }
    }
  }
  ::close(fd);
  return error;
}

}  // namespace

Expected<InterfaceList> networkInterfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return Error{std::strerror(errno)};
  std::vector<InterfaceEntry> entries;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_name) continue;
    // An entry without an address, such as an interface with none configured, counts as AF_UNSPEC
    // and not as an IP address.
    const int family = i->ifa_addr ? i->ifa_addr->sa_family : AF_UNSPEC;
    entries.push_back({i->ifa_name, i->ifa_flags, family == AF_INET || family == AF_INET6});
  }
  ::freeifaddrs(list);
  return InterfaceList{mergeInterfaceEntries(entries)};
}

Status tcpConnect(const std::string& host, int port, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  return connectFirst(lookUp(host, port, deadline), deadline, connectOne);
}

Status resolveHost(const std::string& host, std::chrono::milliseconds timeout) {
  // Port 0 only fills the service argument; the lookup's error text is all that matters here.
  const Addresses addresses = lookUp(host, 0, Clock::now() + timeout);
  if (!addresses.error.empty()) return Error{addresses.error};
  return {};
}

// The window opens its connections at once; on a busy machine a short queue
// overflows, and a dropped connection waits a second before it is tried again.
Expected<Listener> listenLoopback() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Error{std::strerror(errno)};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  const int on = 1;
  if (::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0 ||
      ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // errno is copied before close, which may change it. The first failing call among the four is
    // the one reported.
    const std::string error = std::strerror(errno);
    ::close(fd);
    return Error{error};
  }
  return Listener{fd, ntohs(address.sin_port)};
}

}  // namespace talverine::platform
