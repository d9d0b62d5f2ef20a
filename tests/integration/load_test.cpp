// Many clients that hold connections without finishing a request: the window
// is still served at once, and the read-header time-out frees them.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <thread>

#include "raw_http.h"
#include "running_app.h"

namespace talverine::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kHeldConnections = 500;

/// The test and the program it starts each hold one descriptor per connection.
void allowManyDescriptors() {
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return;
  const rlim_t wanted = std::min<rlim_t>(lim.rlim_max, 4096);
  if (lim.rlim_cur < wanted) {
    lim.rlim_cur = wanted;
    ::setrlimit(RLIMIT_NOFILE, &lim);
  }
}

struct HeldKind {
  std::string name;
  std::string sent;  // what each client sends before going quiet
};

TEST(Load, HeldConnectionsDelayNoRequestAndAreClosedByTheHeaderTimeOut) {
  allowManyDescriptors();
  RunningApp app;
  ASSERT_TRUE(app.start());
  const std::vector<HeldKind> kinds{
      {"idle", ""},
      {"half a request line", "GET /api/ab"},
      {"headers never ended", "GET /api/about HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + app.cookie() + "\r\n"},
      {"request line only", "POST /api/profile HTTP/1.1\r\n"},
  };

  std::vector<RawConnection> held;
  held.reserve(kHeldConnections);
  for (int i = 0; i < kHeldConnections; ++i) {
    RawConnection conn(app.port());
    ASSERT_TRUE(conn.connected()) << "connection " << i;
    const HeldKind& kind = kinds[i % kinds.size()];
    if (!kind.sent.empty()) {
      ASSERT_TRUE(conn.send(kind.sent)) << kind.name;
    }
    held.push_back(std::move(conn));
  }
  const auto allHeld = Clock::now();

  const auto asked = Clock::now();
  auto about = app.get("/api/about");
  const auto answered = Clock::now();
  ASSERT_TRUE(about);
  EXPECT_EQ(about->status, 200);
  EXPECT_LT(answered - asked, 1s);

  // Closed by the 5-second time-out: counted from the last one held, with room
  // for a loaded machine.
  for (size_t i = 0; i < held.size(); ++i) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(allHeld + 12s - Clock::now());
    EXPECT_TRUE(held[i].closedWithin(std::max(left, 0ms))) << kinds[i % kinds.size()].name << " " << i;
  }
  EXPECT_GE(Clock::now() - allHeld, 4s);  // none of them was closed before its time

  EXPECT_TRUE(app.running());
  auto again = app.get("/api/about");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
}

}  // namespace
}  // namespace talverine::testing
