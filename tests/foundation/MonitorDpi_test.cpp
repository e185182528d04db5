// The DPI cache lives for the process and is never reset: each case runs in a
// fresh child process.
#include "foundation/MonitorDpi.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/errors.h"
#include "platform/win32/testhooks/display_hooks.h"
#include "platform/win32/testhooks/osversion_hooks.h"
#include "platform/win32/user.h"
#include "tests/foundation/ChildReport.h"

namespace {

using childtest::Report;
using childtest::Reported;

std::string Dpi(HWND window) {
  ULONGLONG v = GetMonitorDpi(window);
  return std::to_string(unsigned(v & 0xFFFFFFFFu)) + "x" + std::to_string(unsigned(v >> 32));
}

// A primary monitor at `primary` DPI (the screen DC's) and a second one to its
// right at (x, y); `onSecond` is a window on the second one, `onPrimary` one on
// the primary.
struct Screens {
  HWND onPrimary;
  HWND onSecond;
};
Screens MakeScreens(UINT primary, UINT secondX, UINT secondY) {
  win32::display::Monitor a = {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, primary, primary, true};
  win32::display::Monitor b = {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, secondX, secondY, false};
  win32::testhooks::SetMonitors({a, b});
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"DpiTest";
  RegisterClassExW(&wc);
  Screens s;
  s.onPrimary = CreateWindowExW(0, L"DpiTest", L"", WS_OVERLAPPEDWINDOW, 100, 100, 200, 200, nullptr, nullptr, nullptr,
                                nullptr);
  s.onSecond = CreateWindowExW(0, L"DpiTest", L"", WS_OVERLAPPEDWINDOW, 2000, 100, 200, 200, nullptr, nullptr,
                               nullptr, nullptr);
  return s;
}

void MonitorScenario() {
  Screens s = MakeScreens(120, 144, 168);
  Report("null-first", Dpi(nullptr));
  Report("second", Dpi(s.onSecond));
  Report("null-after", Dpi(nullptr));
  Report("primary", Dpi(s.onPrimary));
}

void ZeroMonitorScenario() {
  Screens s = MakeScreens(120, 0, 0);
  Report("second", Dpi(s.onSecond));
}

void ZeroEverywhereScenario() {
  Screens s = MakeScreens(0, 0, 0);
  Report("second", Dpi(s.onSecond));
  Report("null", Dpi(nullptr));
}

void FailingQueryScenario() {
  Screens s = MakeScreens(120, 144, 144);
  win32::testhooks::SetDpiQueryResult(E_FAIL);
  Report("second", Dpi(s.onSecond));
  win32::testhooks::SetDpiQueryResult(S_OK);
  Report("second-again", Dpi(s.onSecond));
  win32::testhooks::SetDpiQueryResult(E_FAIL);
  Report("second-failing-later", Dpi(s.onSecond));
}

void OldSystemScenario() {
  Screens s = MakeScreens(120, 144, 144);
  win32::testhooks::SetOsVersion(6, 2);
  Report("windows8", Dpi(s.onSecond));
  win32::testhooks::SetOsVersion(6, 3);
  Report("windows81", Dpi(s.onSecond));
}

const childtest::Scenario kScenarios[] = {
    {"dpi-monitor", MonitorScenario},        {"dpi-zero-monitor", ZeroMonitorScenario},
    {"dpi-zero-everywhere", ZeroEverywhereScenario}, {"dpi-failing-query", FailingQueryScenario},
    {"dpi-old-system", OldSystemScenario},
};

TEST(MonitorDpiChild, Run) { childtest::RunScenarioIfChild(kScenarios); }

std::map<std::string, std::string> RunScenario(const char* scenario) {
  oxtest::ChildResult r = oxtest::RunInFreshProcess("MonitorDpiChild.Run", scenario);
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return Reported(r.out);
}

TEST(MonitorDpi, MonitorOfTheWindowAndTheLastValueWithoutOne) {
  auto got = RunScenario("dpi-monitor");
  EXPECT_EQ(got["null-first"], "120x120");  // the screen DC
  EXPECT_EQ(got["second"], "144x168");      // horizontal low, vertical high
  EXPECT_EQ(got["null-after"], "144x168");  // the last monitor value
  EXPECT_EQ(got["primary"], "120x120");
}

TEST(MonitorDpi, BeforeWindows81TheScreenDpiIsUsed) {
  auto got = RunScenario("dpi-old-system");
  EXPECT_EQ(got["windows8"], "120x120");
  EXPECT_EQ(got["windows81"], "144x144");
}

// A DPI query that fails or answers 0 must neither be cached nor returned.
TEST(MonitorDpi, NeverZero) {
  EXPECT_EQ(RunScenario("dpi-zero-monitor")["second"], "120x120");
  auto everywhere = RunScenario("dpi-zero-everywhere");
  EXPECT_EQ(everywhere["second"], "96x96");
  EXPECT_EQ(everywhere["null"], "96x96");
  auto failing = RunScenario("dpi-failing-query");
  EXPECT_EQ(failing["second"], "120x120");
  EXPECT_EQ(failing["second-again"], "144x144");
  EXPECT_EQ(failing["second-failing-later"], "144x144");  // the last good value
}

}  // namespace
