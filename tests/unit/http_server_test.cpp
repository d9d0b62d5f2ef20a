#include "host/http_server.h"

#include <gtest/gtest.h>

#include "host/router.h"

namespace talverine {
namespace {

// A stop that comes before the serving loop has begun must not be lost: the
// program that cannot open its window closes right after the start. A lost
// stop leaves the server running past the grace. The stop has to beat the
// serving thread to its loop, which happens now and then only: hence the many
// starts.
TEST(HttpServer, AStopRightAfterTheStartTakesEffectAtOnce) {
  App app(Settings::fromBuild(), "/nonexistent", std::string(64, 'f'));
  for (int i = 0; i < 500; ++i) {
    HttpServer server(app, appRouter());
    ASSERT_TRUE(server.listenLoopback());
    server.serveInBackground();
    EXPECT_TRUE(server.shutdown(std::chrono::seconds(10))) << "start " << i;
  }
}

}  // namespace
}  // namespace talverine
