/*
 * Checks CTimer on the virtual clock. Interval sets the period in milliseconds and starts or
 * restarts the countdown, and ThatTime is called on each tick. GIPAO counts live timers with
 * TimerActuales and keeps the highest count reached with TimerCount. The shown checks put
 * MTimer::kSlots at 300. Run moves virtual time forward, so ticks land on exact millisecond
 * values.
 */
#include "libs/tlripao/CTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/tlripao/GIPAO.h"
#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"

namespace {

using tlripao::CTimer;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::UseHeadless({});
    loop().UseVirtualClock(true);
  }
  void TearDown() override { win::Shutdown(); }
  static win::EventLoop& loop() { return win::EventLoop::Instance(); }
  // Runs the loop for `ms` of virtual time.
  void Run(std::int64_t ms) {
    std::int64_t until = loop().NowMs() + ms;
    while (loop().NowMs() < until) {
      // When RunOnce reports false, the clock jumps straight to the end time so the loop finishes.
      if (!loop().RunOnce(static_cast<int>(until - loop().NowMs()))) loop().AdvanceClock(until - loop().NowMs());
    }
  }
  // Records the virtual times of a timer's ticks, relative to `start`.
  void Record(CTimer& t, std::vector<std::int64_t>& at, std::int64_t start) {
    // at is held by reference, so it must outlive the timer's ticks.
    t.ThatTime = [&at, start] { at.push_back(win::EventLoop::Instance().NowMs() - start); };
  }
};

TEST_F(TimerTest, IntervalRules) {
  struct Case {
    const char* what;
    std::int32_t second;  // value set 600 ms after setting 1000
    std::vector<std::int64_t> ticks;  // within 2500 ms of the start
    std::int32_t reads;
  };
  // Interval is set to 1000 at time 0 and to the second value at 600. Keeping 1000 gives ticks at
  // 1000 and 2000. Setting 500 restarts the countdown at 600, giving ticks at 1100, 1600 and 2100.
  // Zero or a negative value stops the timer, and the interval then reads back as 0.
  const Case cases[] = {
      {"the same value does not restart the countdown", 1000, {1000, 2000}, 1000},
      {"another value restarts it", 500, {1100, 1600, 2100}, 500},
      {"zero stops it", 0, {}, 0},
      {"a negative value stops it", -5, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTimer t;
    std::vector<std::int64_t> at;
    std::int64_t start = loop().NowMs();
    Record(t, at, start);
    t.Interval(1000);
    Run(600);
    t.Interval(c.second);
    EXPECT_EQ(t.Interval(), c.reads);
    Run(1900);
    EXPECT_EQ(at, c.ticks);
  }
}

TEST_F(TimerTest, ZeroOnAStoppedTimerDoesNothing) {
  CTimer t;
  std::int32_t before = tlripao::GIPAO.TimerActuales();
  t.Interval(0);
  EXPECT_EQ(t.Interval(), 0);
  // Stopping a timer that never ran takes no slot.
  EXPECT_EQ(tlripao::GIPAO.TimerActuales(), before);
}

TEST_F(TimerTest, HandlerCanStopOrRestartItsOwnTimer) {
  CTimer stops, restarts;
  std::vector<std::int64_t> stop_at, restart_at;
  std::int64_t start = loop().NowMs();
  stops.ThatTime = [&] {
    stop_at.push_back(loop().NowMs() - start);
    stops.Interval(0);
  };
  restarts.ThatTime = [&] {
    restart_at.push_back(loop().NowMs() - start);
    restarts.Interval(300);
  };
  stops.Interval(100);
  restarts.Interval(100);
  Run(750);
  // One tick at 100, then the handler stops its own timer.
  EXPECT_EQ(stop_at, (std::vector<std::int64_t>{100}));
  // The tick at 100 resets the interval to 300, so ticks follow at 400 and 700. The next one, at
  // 1000, falls after 750.
  EXPECT_EQ(restart_at, (std::vector<std::int64_t>{100, 400, 700}));
}

TEST_F(TimerTest, ReleasedTimerGetsNoFurtherEvent) {
  int ticks = 0;
  std::int32_t before = tlripao::GIPAO.TimerActuales();
  auto t = std::make_unique<CTimer>();
  t->ThatTime = [&] { ++ticks; };
  t->Interval(50);
  EXPECT_EQ(tlripao::GIPAO.TimerActuales(), before + 1);
  t.reset();
  // Destroying the timer frees its slot at once, and no tick reaches the handler afterwards.
  EXPECT_EQ(tlripao::GIPAO.TimerActuales(), before);
  Run(500);
  EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, HandlerThatReleasesItsOwnTimerFinishesNormally) {
  int ticks = 0;
  auto* t = new CTimer;
  t->ThatTime = [&ticks, t] {
    ++ticks;
    delete t;
  };
  t->Interval(50);
  Run(500);
  // The handler deletes its own timer, returns normally, and is never called again.
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, HandlerThatLetsTheLoopRunMayBeTickedAgain) {
  CTimer t;
  int depth = 0, max_depth = 0, ticks = 0;
  t.ThatTime = [&] {
    ++ticks;
    ++depth;
    max_depth = std::max(max_depth, depth);
    // Only the first tick nests a 200 ms pass. The tick due at 200 fires inside it, making the
    // depth 2.
    if (ticks == 1) loop().RunOnce(200);  // nested pass: the next tick comes inside
    --depth;
  };
  t.Interval(100);
  Run(150);
  EXPECT_EQ(max_depth, 2);
}

TEST_F(TimerTest, ThreeHundredTimersRunTheNextOneNeverTicks) {
  std::int32_t base = tlripao::GIPAO.TimerActuales();
  std::vector<std::unique_ptr<CTimer>> timers;
  int ticks = 0;
  // Filling from base up to kSlots brings the live count to kSlots, checked as 300.
  for (int i = base; i < tlripao::MTimer::kSlots; ++i) {
    timers.push_back(std::make_unique<CTimer>());
    timers.back()->ThatTime = [&] { ++ticks; };
    timers.back()->Interval(100);
  }
  EXPECT_EQ(tlripao::GIPAO.TimerActuales(), 300);
  CTimer extra;
  int extra_ticks = 0;
  extra.ThatTime = [&] { ++extra_ticks; };
  extra.Interval(100);
  // The interval reads back 100, but no slot is taken, so the timer never ticks.
  EXPECT_EQ(extra.Interval(), 100);  // accepted, silently without a slot
  EXPECT_EQ(tlripao::GIPAO.TimerActuales(), 300);
  Run(250);
  EXPECT_EQ(extra_ticks, 0);
  // Each of the 300 timers ticks at 100 and at 200 within the 250 ms run.
  EXPECT_EQ(ticks, 2 * static_cast<int>(timers.size()));
  timers.clear();
  EXPECT_EQ(tlripao::GIPAO.TimerActuales(), base);
  // Releasing every timer lowers TimerActuales to base, but TimerCount keeps the peak of 300.
  EXPECT_EQ(tlripao::GIPAO.TimerCount(), 300);  // the high-water mark stays
}

}  // namespace
