// Timers on the virtual clock, the queue's order and the idle step.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/user.h"

namespace {

using namespace win32::testhooks;

std::vector<std::pair<UINT_PTR, DWORD>> g_ticks;  // (id, time)

// Notes the virtual time at which the message is handled, not the time the timer fell due.
LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) g_ticks.emplace_back(wp, GetTickCount());
  return DefWindowProcW(h, msg, wp, lp);
}
// Adds 1000 to the id, so ticks that came through this callback stand apart from those that came
// as WM_TIMER.
void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD time) { g_ticks.emplace_back(id + 1000, time); }

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ticks.clear();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = L"TimerWindow";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    window = CreateWindowExW(0, L"TimerWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Tests compare times relative to this value, so the clock need not start at zero.
    start = GetTickCount();
  }
  HWND window = nullptr;
  DWORD start = 0;
};

TEST_F(Timers, FireOnTheClockInTimeOrder) {
  SetTimer(window, 1, 100, nullptr);
  SetTimer(window, 2, 250, nullptr);
  AdvanceClock(99);
  EXPECT_TRUE(g_ticks.empty());
  // 99 + 501 makes 600 in one step, yet each tick must carry its own due time. Both timers fall
  // due at 500, and timer 1 is expected first.
  AdvanceClock(501);
  std::vector<std::pair<UINT_PTR, DWORD>> expected = {{1, start + 100}, {1, start + 200}, {2, start + 250},
                                                       {1, start + 300}, {1, start + 400}, {1, start + 500},
                                                       {2, start + 500}, {1, start + 600}};
  EXPECT_EQ(g_ticks, expected);
  EXPECT_EQ(GetTickCount(), start + 600);
}

TEST_F(Timers, ReArmingRestartsAndKillingStops) {
  SetTimer(window, 7, 100, nullptr);
  AdvanceClock(80);
  SetTimer(window, 7, 100, nullptr);  // restarts: next at 180
  // 80 + 90 = 170, past the first due time of 100 but short of the new one at 180; the next 10
  // reach it.
  AdvanceClock(90);
  EXPECT_TRUE(g_ticks.empty());
  AdvanceClock(10);
  ASSERT_EQ(g_ticks.size(), 1u);
  EXPECT_EQ(g_ticks[0].second, start + 180);
  EXPECT_TRUE(KillTimer(window, 7));
  // The timer is already gone, so killing it a second time reports failure.
  EXPECT_FALSE(KillTimer(window, 7));
  AdvanceClock(1000);
  EXPECT_EQ(g_ticks.size(), 1u);
  // Destroying the window ends its timers.
  SetTimer(window, 8, 50, nullptr);
  DestroyWindow(window);
  AdvanceClock(200);
  EXPECT_EQ(g_ticks.size(), 1u);
}

TEST_F(Timers, OnePendingMessagePerTimerReadLastOfAll) {
  SetTimer(window, 3, 10, nullptr);
  AdvanceClock(100, false);  // ten periods pass with nobody reading the queue
  PostMessageW(window, WM_USER, 0, 0);
  MSG m;
  // The posted message is read first although the timer fell due before it was posted.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_TIMER));
  EXPECT_EQ(m.wParam, WPARAM(3));
  // The ten elapsed periods left one WM_TIMER, not ten.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Timers, WindowlessTimersRunTheirProcedure) {
  // Without a window the id passed in does not name a timer, so a new one is chosen and returned.
  // A second call must therefore give a different id.
  UINT_PTR id = SetTimer(nullptr, 0, 40, TimerProc);
  ASSERT_NE(id, 0u);
  UINT_PTR other = SetTimer(nullptr, 0, 40, TimerProc);
  EXPECT_NE(other, id);
  KillTimer(nullptr, other);
  AdvanceClock(100);
  // Within 100 a period of 40 ends at 40 and 80; the next would be 120. The killed timer adds
  // nothing.
  std::vector<std::pair<UINT_PTR, DWORD>> expected = {{id + 1000, start + 40}, {id + 1000, start + 80}};
  EXPECT_EQ(g_ticks, expected);
  EXPECT_EQ(SetTimer(nullptr, id, 10, TimerProc), id);  // its own id re-arms it
}

TEST_F(Timers, GetMessageReadsInOrderAndTheIdleStepEndsAnEmptyWait) {
  PostMessageW(window, WM_USER + 1, 0, 0);
  // Posted between two messages, yet the quit is held back until the queue has no posted message
  // left.
  PostQuitMessage(3);
  PostMessageW(window, WM_USER + 2, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, UINT(WM_USER + 1));
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, UINT(WM_USER + 2));
  EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));  // WM_QUIT after the posted ones
  EXPECT_EQ(m.wParam, WPARAM(3));
  // Nothing left and no script: the wait ends as if WM_QUIT had come.
  EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
  // A script that advances the clock lets a timer arrive.
  SetTimer(window, 5, 100, nullptr);
  int steps = 0;
  // Called when the wait finds nothing to read. Each call moves the clock by 60 and reports that
  // it acted, so the queue is looked at again: 60 is too early for the timer at 100, 120 is past
  // it, hence two steps.
  SetIdleScript([&](const IdleLoop& loop) {
    EXPECT_EQ(loop.kind, IdleLoop::MessageLoop);
    ++steps;
    AdvanceClock(60);
    return IdleResult::Acted;
  });
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, UINT(WM_TIMER));
  EXPECT_EQ(steps, 2);
}

}  // namespace
