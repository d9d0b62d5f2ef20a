/*
 * Opens a plain TCP socket to a loopback port and lets a test push raw bytes and read raw answers
 * under a deadline. Every read goes through receive, which waits with poll until data, close,
 * error or the deadline, and maps each outcome to one number. readAnswer gathers bytes until the
 * headers end and the Content-Length body is in, or the peer stops. closedWithin drains and drops
 * bytes until the peer closes. rawStatus and rawBody pick the answer text apart.
 */
#include "raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace talverine::testing {

using Clock = std::chrono::steady_clock;

// A peer that stops reading must not hold a test forever.
constexpr int kSendTimeoutSeconds = 20;

RawConnection::RawConnection(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // Makes a ::send that blocks on a full buffer fail after kSendTimeoutSeconds, which send() then
  // reports as false.
  timeval sendTimeout{kSendTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return;
  }
  // fd_ is set only after connect succeeds, so connected() stays false on any failure.
  fd_ = fd;
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

RawConnection::RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) {
  // The moved-from object gives up the descriptor, so only one destructor closes it.
  other.fd_ = -1;
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty() && fd_ >= 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE, which
    // would end the test process; partial writes loop until every byte is out.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return fd_ >= 0;
}

long RawConnection::receive(char* buf, size_t size, Clock::time_point deadline) {
  for (;;) {
    // The time left is recomputed on each pass, so EINTR retries never run past the deadline;
    // under one whole millisecond left counts as a time-out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return -1;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    const ssize_t n = ::recv(fd_, buf, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // Any recv error other than EINTR is reported as -2, and 0 (orderly close) passes through
    // unchanged.
    return n < 0 ? -2 : n;
  }
}

namespace {

// The length an answer's headers declare, or nothing.
std::optional<size_t> declaredLength(std::string_view head) {
  std::string lower(head);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return std::nullopt;
  // The headers are lower-cased so any spelling matches; 17 is the length of
  // "\r\ncontent-length:", and strtoull skips the spaces after it.
  return std::strtoull(lower.c_str() + at + 17, nullptr, 10);
}

}  // namespace

std::string RawConnection::readAnswer(std::chrono::milliseconds limit) {
  std::string out;
  if (fd_ < 0) return out;
  const auto deadline = Clock::now() + limit;
  char buf[16384];
  for (;;) {
    // Checked before each read: with headEnd at 100 and Content-Length 5, it returns once out
    // holds 109 bytes. Without a length, it reads until close, reset or the deadline.
    const size_t headEnd = out.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      const auto length = declaredLength(std::string_view(out).substr(0, headEnd));
      if (length && out.size() >= headEnd + 4 + *length) return out;
    }
    const long n = receive(buf, sizeof buf, deadline);
    if (n <= 0) return out;
    out.append(buf, static_cast<size_t>(n));
  }
}

bool RawConnection::closedWithin(std::chrono::milliseconds limit) {
  if (fd_ < 0) return true;
  const auto deadline = Clock::now() + limit;
  char buf[16384];
  for (;;) {
    const long n = receive(buf, sizeof buf, deadline);
    // A reset counts as closed; -1 means the deadline passed with the connection still open.
    if (n == 0 || n == -2) return true;
    if (n == -1) return false;
  }
}

int rawStatus(std::string_view answer) {
  // "HTTP/1.x " is 9 characters, so the three status digits sit at offsets 9 to 11.
  if (!answer.starts_with("HTTP/1.") || answer.size() < 12) return 0;
  return std::atoi(std::string(answer.substr(9, 3)).c_str());
}

std::string rawBody(std::string_view answer) {
  const size_t end = answer.find("\r\n\r\n");
  // Without a blank line, the body is empty.
  return end == std::string_view::npos ? std::string() : std::string(answer.substr(end + 4));
}

}  // namespace talverine::testing
