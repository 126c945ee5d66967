/*
 * Checks EventLoop timers, posted work, modal loops, descriptor watches and posting from another
 * thread. The fixture turns on the virtual clock, so timer times are exact and RunUntil can move
 * time forward without waiting.
 */
#include "platform/win/EventLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <poll.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using win::EventLoop;
using win::TimerId;

class EventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { loop.UseVirtualClock(true); }
  // Runs passes until the virtual clock reaches `until` (timers jump the clock).
  void RunUntil(std::int64_t until) {
    // Stops once the target time is reached or no timers are left. When a pass handles nothing,
    // the clock jumps straight to until, which ends the loop.
    while (loop.NowMs() < until && loop.TimerCount() > 0) {
      int wait = static_cast<int>(until - loop.NowMs());
      if (!loop.RunOnce(wait)) loop.AdvanceClock(until - loop.NowMs());
    }
  }
  EventLoop loop;
};

TEST_F(EventLoopTest, TimerTicksAtItsInterval) {
  std::int64_t start = loop.NowMs();
  std::vector<std::int64_t> at;
  loop.AddTimer(100, [&](TimerId) { at.push_back(loop.NowMs() - start); });
  RunUntil(start + 350);
  EXPECT_EQ(at, (std::vector<std::int64_t>{100, 200, 300}));
}

TEST_F(EventLoopTest, ResetRestartsTheCountdown) {
  std::int64_t start = loop.NowMs();
  std::vector<std::int64_t> at;
  // The timer is added at 0 with 1000 ms, then reset at 300 to 500 ms, so it fires at 800 and
  // every 500 ms after that, next at 1300.
  TimerId t = loop.AddTimer(1000, [&](TimerId) { at.push_back(loop.NowMs() - start); });
  loop.AdvanceClock(300);
  ASSERT_TRUE(loop.ResetTimer(t, 500));
  RunUntil(start + 1400);
  EXPECT_EQ(at, (std::vector<std::int64_t>{800, 1300}));
}

TEST_F(EventLoopTest, TimerKilledInsideItsOwnTickNeverTicksAgain) {
  int ticks = 0;
  loop.AddTimer(10, [&](TimerId self) {
    ++ticks;
    loop.KillTimer(self);
    loop.DoEvents();  // a nested pass must not deliver it either
  });
  RunUntil(loop.NowMs() + 100);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST_F(EventLoopTest, TimerKilledByAnotherTimerDueInTheSamePassIsSkipped) {
  int b_ticks = 0;
  TimerId b = 0;
  loop.AddTimer(10, [&](TimerId) { loop.KillTimer(b); });
  // Both timers fall due in the same pass; the first kills b, and b is then not run.
  b = loop.AddTimer(10, [&](TimerId) { ++b_ticks; });
  RunUntil(loop.NowMs() + 50);
  EXPECT_EQ(b_ticks, 0);
}

TEST_F(EventLoopTest, PostedWorkRunsInOrderAndWorkPostedMeanwhileWaits) {
  std::string log;
  loop.Post([&] {
    log += "a";
    loop.Post([&] { log += "c"; });
  });
  loop.Post([&] { log += "b"; });
  // Work posted during a pass waits for the next pass, so c arrives only after the second
  // DoEvents.
  loop.DoEvents();
  EXPECT_EQ(log, "ab");
  loop.DoEvents();
  EXPECT_EQ(log, "abc");
}

TEST_F(EventLoopTest, ModalLoopKeepsTimersRunning) {
  int ticks = 0;
  int modal_ticks = 0;
  bool in_modal = false;
  loop.AddTimer(50, [&](TimerId) {
    ++ticks;
    if (in_modal) ++modal_ticks;
  });
  loop.Post([&] {
    in_modal = true;
    // RunModal keeps the 50 ms timer ticking while it waits, and it returns true once the
    // condition holds after three ticks.
    EXPECT_TRUE(loop.RunModal([&] { return ticks >= 3; }));
    in_modal = false;
  });
  loop.RunOnce(0);
  EXPECT_EQ(modal_ticks, 3);
}

TEST_F(EventLoopTest, QuitEndsTheModalLoop) {
  loop.AddTimer(10, [&](TimerId) { loop.Quit(7); });
  // Quit ends the modal loop before its condition holds, so RunModal returns false and the quit
  // request stays visible.
  EXPECT_FALSE(loop.RunModal([] { return false; }));
  EXPECT_TRUE(loop.QuitRequested());
}

TEST_F(EventLoopTest, DescriptorWatchFiresAndMayUnwatchItself) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string got;
  win::WatchId id = 0;
  id = loop.WatchFd(fds[0], POLLIN, [&](short) {
    char buf[16];
    ssize_t n = read(fds[0], buf, sizeof buf);
    got.append(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    // Unwatching inside its own callback stops delivery, so the second byte written is never read.
    loop.UnwatchFd(id);
  });
  ASSERT_EQ(write(fds[1], "hola", 4), 4);
  loop.RunOnce(1000);
  EXPECT_EQ(got, "hola");
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  loop.RunOnce(0);
  EXPECT_EQ(got, "hola");
  close(fds[0]);
  close(fds[1]);
}

TEST_F(EventLoopTest, WorkFromAnotherThreadWakesTheLoop) {
  bool ran = false;
  // The work is posted from another thread, and that thread is joined before RunOnce, which must
  // pick the work up within its 1000 ms wait.
  std::thread t([&] { loop.PostFromThread([&] { ran = true; }); });
  t.join();
  loop.RunOnce(1000);
  EXPECT_TRUE(ran);
}

}  // namespace
