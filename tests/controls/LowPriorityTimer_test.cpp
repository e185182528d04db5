/*
 * Tests how a timer's interval in seconds becomes milliseconds and, by moving a test clock, that
 * it fires once per interval until stopped or destroyed.
 */
#include "controls/LowPriorityTimer.h"

#include <gtest/gtest.h>

#include "platform/win32/testhooks/clock_hooks.h"

namespace {

class CountingTimer : public WYK::LowPriorityTimer {
 public:
  explicit CountingTimer(double seconds) : LowPriorityTimer(seconds) {}
  int fired = 0;

 protected:
  void OnTimer() override { ++fired; }
};

}  // namespace

TEST(LowPriorityTimer, IntervalRoundsAndIsCapped) {
  struct Case {
    double seconds;
    UINT ms;
  } cases[] = {{0, 0}, {-1, 0}, {0.0004, 0}, {0.0005, 1}, {0.25, 250}, {1.5, 1500}, {1e9, 2147483647u}};
  for (const Case& c : cases) EXPECT_EQ(WYK::LowPriorityTimer::Milliseconds(c.seconds), c.ms) << c.seconds;
}

TEST(LowPriorityTimer, FiresEachIntervalUntilDestroyed) {
  win32::testhooks::ResetClock();
  CountingTimer idle(0);
  EXPECT_FALSE(idle.IsRunning());
  CountingTimer tiny(0.0004);  // rounds to 0 ms: stays stopped
  EXPECT_FALSE(tiny.IsRunning());
  int firedAfterDeath = 0;
  {
    CountingTimer timer(0.1);
    EXPECT_TRUE(timer.IsRunning());
    // With 100 ms intervals the timer fires at 100, 200 and 300.
    win32::testhooks::AdvanceClock(350);
    EXPECT_EQ(timer.fired, 3);
    // Copied out because the timer is destroyed at the end of this block.
    firedAfterDeath = timer.fired;
  }
  win32::testhooks::AdvanceClock(500);  // the dead timer's procedure must not run
  EXPECT_EQ(idle.fired, 0);
  EXPECT_EQ(firedAfterDeath, 3);

  CountingTimer restarted(0.1);
  restarted.Stop();
  win32::testhooks::AdvanceClock(300);
  EXPECT_EQ(restarted.fired, 0);
}
