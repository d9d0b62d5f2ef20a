// clang-format off
#include <winsock2.h>  // before windows.h and the headers that build on both
#include <ws2tcpip.h>
#include <iphlpapi.h>
// clang-format on

#include <cstring>
#include <mutex>

#include "platform/address_attempts.h"
#include "platform/network.h"
#include "platform/windows/win32.h"

namespace talverine::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Starts Winsock 2.2 on the first call only, however many threads call in.
void startWinsock() {
  static std::once_flag started;
  std::call_once(started, [] {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

// One resolved address copied out of the ADDRINFOW list, so that it survives FreeAddrInfoW.
struct Address {
  sockaddr_storage storage{};
  int length = 0;
  int family = 0;
};

using Addresses = AddressList<Address>;

// With numericOnly, only literal addresses are accepted and no name lookup happens. A failed
// lookup returns the resolver's message and no addresses. Entries with no address, or larger than
// sockaddr_storage, are skipped. An empty result carries "aucune adresse" as its error.
Addresses getAddresses(const std::string& host, int port, bool numericOnly) {
  ADDRINFOW hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
  ADDRINFOW* found = nullptr;
  const std::wstring service = std::to_wstring(port);
  const int rc = GetAddrInfoW(win::wide(host).c_str(), service.c_str(), &hints, &found);
  if (rc != 0) return {{}, win::errorText(static_cast<DWORD>(rc))};
  Addresses out;
  for (const ADDRINFOW* a = found; a; a = a->ai_next) {
    if (!a->ai_addr || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Address addr;
    std::memcpy(&addr.storage, a->ai_addr, a->ai_addrlen);
    addr.length = static_cast<int>(a->ai_addrlen);
    addr.family = a->ai_family;
    out.list.push_back(addr);
  }
  FreeAddrInfoW(found);
  if (out.list.empty()) out.error = "aucune adresse";
  return out;
}

Addresses lookUp(const std::string& host, int port, Clock::time_point deadline) {
  startWinsock();
  return lookUpWithin<Address>(host, port, deadline, getAddresses);
}

// Tries one address with a non-blocking connect and closes the socket whatever happens. An empty
// string means the connection succeeded, anything else is the failure text.
std::string connectOne(const Address& address, Clock::time_point deadline) {
  const SOCKET s = WSASocketW(address.family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return win::errorText(static_cast<DWORD>(WSAGetLastError()));
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  std::string error;
  if (::connect(s, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) {
    const int code = WSAGetLastError();
    if (code != WSAEWOULDBLOCK) {
      error = win::errorText(static_cast<DWORD>(code));
    } else {
      // The wait is the time left until the deadline, and it is 0 once that has passed, so select
      // only polls. For example, 2500000 µs left gives 2 s and 500000 µs.
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
      fd_set writable, failed;
      FD_ZERO(&writable);
      FD_ZERO(&failed);
      FD_SET(s, &writable);
      FD_SET(s, &failed);
      timeval wait{static_cast<long>(left > 0 ? left / 1000000 : 0), static_cast<long>(left > 0 ? left % 1000000 : 0)};
      // A successful connect shows up in the write set, a failed one in the except set. The first
      // argument is ignored by Winsock.
      const int ready = ::select(0, nullptr, &writable, &failed, &wait);
      if (ready == SOCKET_ERROR) {
        error = win::errorText(static_cast<DWORD>(WSAGetLastError()));
      } else if (ready == 0) {
        error = kTimedOut;
      } else if (FD_ISSET(s, &failed)) {
        int soError = 0;
        int len = sizeof soError;
        getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len);
        // When SO_ERROR comes back as 0, the refusal code is reported instead.
        error = win::errorText(static_cast<DWORD>(soError != 0 ? soError : WSAECONNREFUSED));
      }
    }
  }
  closesocket(s);
  return error;
}

}  // namespace

// GetAdaptersAddresses writes the size it needs back into size, so each retry uses a buffer of
// that size. There are at most three tries, starting from 16 KiB. No adapters at all gives an
// empty list.
Expected<InterfaceList> networkInterfaces() {
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG rc = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 3 && rc == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    rc = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                              nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (rc == ERROR_NO_DATA) return InterfaceList{};
  if (rc != NO_ERROR) return Error{win::errorText(rc)};
  InterfaceList out;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
    NetworkInterface i;
    i.name = win::utf8(a->FriendlyName ? a->FriendlyName : L"");
    i.up = a->OperStatus == IfOperStatusUp;
    i.loopback = a->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
    // Only unicast addresses are counted here, since the flags above skip anycast, multicast and
    // DNS server entries.
    for (auto* u = a->FirstUnicastAddress; u; u = u->Next) ++i.addressCount;
    out.interfaces.push_back(std::move(i));
  }
  return out;
}

Status tcpConnect(const std::string& host, int port, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  return connectFirst(lookUp(host, port, deadline), deadline, connectOne);
}

// Port 0 only asks for the name. Success means the lookup returned no error before the deadline.
Status resolveHost(const std::string& host, std::chrono::milliseconds timeout) {
  const Addresses addresses = lookUp(host, 0, Clock::now() + timeout);
  if (!addresses.error.empty()) return Error{addresses.error};
  return {};
}

// The window opens its connections at once; on a busy machine a short queue
// overflows. The socket is never inherited by the programs we start, and no
// other program may bind the same port while we hold it.
Expected<Listener> listenLoopback() {
  // Binding to port 0 lets the system choose the port. getsockname reads back the port it chose,
  // which is returned together with the socket.
  startWinsock();
  const SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return Error{win::errorText(static_cast<DWORD>(WSAGetLastError()))};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  const BOOL on = TRUE;
  // The steps stop at the first failure, and its Winsock error is read before closesocket could
  // change it.
  if (setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on) != 0 ||
      setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) != 0 ||
      ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(s, SOMAXCONN) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    const std::string error = win::errorText(static_cast<DWORD>(WSAGetLastError()));
    closesocket(s);
    return Error{error};
  }
  return Listener{static_cast<std::intptr_t>(s), ntohs(address.sin_port)};
}

}  // namespace talverine::platform
