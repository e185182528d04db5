/*
 * Checks how windows and points are assigned to monitors, and what the monitor and DPI queries
 * report. The fixture installs two made-up monitors before each test, and the expected values
 * follow from their rectangles and DPI. The tests mostly tell the monitors apart by DPI, 96 or
 * 144, instead of comparing handles.
 */
#include "platform/win32/monitor.h"

#include <gtest/gtest.h>

#include "platform/win32/errors.h"
#include "platform/win32/module.h"
#include "platform/win32/shellscaling.h"
#include "platform/win32/testhooks/display_hooks.h"
#include "platform/win32/user.h"

namespace {

using win32::display::Monitor;

class Monitors : public ::testing::Test {
 protected:
  void SetUp() override {
    // The primary monitor loses 40 pixels at the bottom of its work area. The second one adjoins
    // it at x = 1920, is 2560 by 1440, and has no reserved strip.
    win32::testhooks::SetMonitors({Monitor{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96, 96, true},
                                   Monitor{RECT{1920, 0, 4480, 1440}, RECT{1920, 0, 4480, 1440}, 144, 144, false}});
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpszClassName = L"MonitorTest";
    RegisterClassExW(&wc);
  }
  HWND At(int x, int y, int w, int h) {
    return CreateWindowExW(0, L"MonitorTest", L"", WS_POPUP, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  }
  // A failed query gives 0, which matches neither monitor, so a comparison with 96 or 144 also
  // proves that the handle was valid.
  static UINT Dpi(HMONITOR m) {
    UINT x = 0, y = 0;
    return SUCCEEDED(GetDpiForMonitor(m, MDT_EFFECTIVE_DPI, &x, &y)) ? x : 0;
  }
};

TEST_F(Monitors, WindowIsOnTheMonitorItOverlapsMost) {
  EXPECT_EQ(Dpi(MonitorFromWindow(At(100, 100, 200, 200), MONITOR_DEFAULTTONULL)), 96u);
  // The window spans x from 1800 to 2200: 120 pixels lie on the first monitor and 280 on the
  // second, so the second wins although the window starts on the first.
  EXPECT_EQ(Dpi(MonitorFromWindow(At(1800, 0, 400, 100), MONITOR_DEFAULTTONULL)), 144u);
  HWND off = At(-5000, -5000, 10, 10);
  EXPECT_EQ(MonitorFromWindow(off, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(Dpi(MonitorFromWindow(off, MONITOR_DEFAULTTOPRIMARY)), 96u);
  // It lies to the right of both monitors, and the one ending at x = 4480 is nearer than the one
  // ending at 1920.
  EXPECT_EQ(Dpi(MonitorFromWindow(At(9000, 100, 10, 10), MONITOR_DEFAULTTONEAREST)), 144u);
  EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(Dpi(MonitorFromPoint(POINT{2000, 10}, MONITOR_DEFAULTTONULL)), 144u);
}

TEST_F(Monitors, InfoAndEnumeration) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  // The larger structure is passed through a pointer to the smaller one; cbSize tells the call
  // that there is room for the device name.
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, 0), reinterpret_cast<LPMONITORINFO>(&info)));
  EXPECT_EQ(info.rcWork.bottom, 1040);
  EXPECT_EQ(info.dwFlags, DWORD(MONITORINFOF_PRIMARY));
  EXPECT_STREQ(info.szDevice, L"\\\\.\\DISPLAY1");
  // cbSize is left at 0, which fits neither structure, so the call must refuse it.
  MONITORINFO bad{};
  EXPECT_FALSE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, 0), &bad));
  int count = 0;
  // The comma expression counts the monitor and then returns TRUE, without which the enumeration
  // would stop after the first.
  EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR, HDC, LPRECT, LPARAM p) { return ++*reinterpret_cast<int*>(p), TRUE; },
                      reinterpret_cast<LPARAM>(&count));
  EXPECT_EQ(count, 2);
}

TEST_F(Monitors, ShellScalingLibraryIsBuiltIn) {
  HMODULE shcore = LoadLibraryW(L"shcore.dll");
  ASSERT_NE(shcore, nullptr);
  using Fn = HRESULT (*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
  auto fn = reinterpret_cast<Fn>(GetProcAddress(shcore, "GetDpiForMonitor"));
  ASSERT_NE(fn, nullptr);
  UINT x = 0, y = 0;
  EXPECT_EQ(fn(MonitorFromPoint(POINT{3000, 5}, 0), MDT_EFFECTIVE_DPI, &x, &y), S_OK);
  EXPECT_EQ(y, 144u);
  // While a forced result is set it outranks the argument check: the bogus handle 1 gives E_FAIL
  // now and E_INVALIDARG once S_OK is restored.
  win32::testhooks::SetDpiQueryResult(E_FAIL);
  EXPECT_EQ(fn(MonitorFromPoint(POINT{3000, 5}, 0), MDT_EFFECTIVE_DPI, &x, &y), E_FAIL);
  // x held 144 from the successful call, so 0 shows that a failing query clears its outputs.
  EXPECT_EQ(x, 0u);
  EXPECT_EQ(fn(reinterpret_cast<HMONITOR>(1), MDT_EFFECTIVE_DPI, &x, &y), E_FAIL);
  win32::testhooks::SetDpiQueryResult(S_OK);
  EXPECT_EQ(fn(reinterpret_cast<HMONITOR>(1), MDT_EFFECTIVE_DPI, &x, &y), E_INVALIDARG);
  FreeLibrary(shcore);
  EXPECT_NE(LoadLibraryW(L"shlwapi.dll"), nullptr);
}

}  // namespace
