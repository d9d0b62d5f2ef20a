#pragma once
// A loopback port that refuses every connection: bound, never listened on,
// and held until the object goes, so that nothing else can serve on it.

namespace talverine::testing {

class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace talverine::testing
