/*
 * Tests QuitChannel, a one-slot signal that a receiver can wait on with a time limit, and
 * awaitClosing, which returns the reason text for whichever comes first, the limit or a signal.
 */
#include "host/quit_channel.h"

#include <gtest/gtest.h>

#include <thread>

#include "host/closing.h"

namespace talverine {
namespace {

using namespace std::chrono_literals;

TEST(QuitChannel, HoldsOneSignalAndDropsTheRest) {
  QuitChannel q;
  // The first send fills the slot; the second finds it full and is dropped.
  EXPECT_TRUE(q.send());
  EXPECT_FALSE(q.send());
  EXPECT_TRUE(q.receiveFor(0ms));
  EXPECT_FALSE(q.receiveFor(0ms));
}

TEST(QuitChannel, WakesAWaitingReceiver) {
  QuitChannel q;
  std::thread sender([&] {
    std::this_thread::sleep_for(20ms);
    q.send();
  });
  // The 10 s bound only keeps a broken wake-up from hanging the test; the send comes after 20 ms.
  EXPECT_TRUE(q.receiveFor(10s));
  sender.join();
}

TEST(AwaitClosing, SaysWhichCameFirst) {
  QuitChannel q;
  // No signal is sent, so the 1 ms limit decides. After a send, the signal wins even with a 10 s
  // limit.
  EXPECT_EQ(awaitClosing(q, 1ms), "fermeture automatique après 8 heures");
  q.send();
  EXPECT_EQ(awaitClosing(q, 10s), "fermeture demandée par l’utilisateur");
}

}  // namespace
}  // namespace talverine
