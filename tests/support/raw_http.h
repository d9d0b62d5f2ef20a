#pragma once
// A plain loopback TCP connection, for the bytes no well-behaved HTTP client
// would send: broken framing, floods of headers, stalled requests.

#include <chrono>
#include <string>
#include <string_view>

namespace talverine::testing {

class RawConnection {
 public:
  /// Connects to 127.0.0.1:port; check connected().
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  RawConnection(RawConnection&& other) noexcept;

  bool connected() const { return fd_ >= 0; }
  /// Sends every byte; false once the peer has closed or reset the connection.
  bool send(std::string_view bytes);
  /// One answer: its headers and as much body as its Content-Length says, or
  /// everything until the peer closes; what came when `limit` passes.
  std::string readAnswer(std::chrono::milliseconds limit);
  /// Whether the peer closed (or reset) the connection within `limit`;
  /// whatever it sends meanwhile is dropped.
  bool closedWithin(std::chrono::milliseconds limit);

 private:
  /// Bytes received, 0 when the peer closed, -1 on time-out, -2 on reset.
  long receive(char* buf, size_t size, std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
};

/// The status code of a raw answer ("HTTP/1.1 400 Bad Request..." gives 400),
/// 0 when there is none.
int rawStatus(std::string_view answer);
/// The body of a raw answer: what follows the blank line after the headers.
std::string rawBody(std::string_view answer);

}  // namespace talverine::testing
