/*
 * Finds the dots per inch for a window's monitor, packs both axes into one value and remembers the
 * last pair. GetMonitorDpi asks the monitor where the system can answer, then falls back to the
 * remembered pair, and only without one to the whole display.
 */
#include "foundation/MonitorDpi.h"

#include <atomic>

#include "foundation/LateBoundModules.h"
#include "platform/win32/errors.h"
#include "platform/win32/monitor.h"
#include "platform/win32/osversion.h"
#include "platform/win32/shellscaling.h"
#include "platform/win32/wingdi.h"

namespace {

constexpr UINT kDefaultDpi = 96;

// Shared by every caller for the life of the process; all callers are on the
// user-interface thread, the atomics only keep the two values whole.
std::atomic<UINT> g_dpiX{0};
std::atomic<UINT> g_dpiY{0};

bool IsWindows81OrLater() {
  OSVERSIONINFOEXW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  info.dwMajorVersion = 6;
  info.dwMinorVersion = 3;
  info.wServicePackMajor = 0;
  ULONGLONG mask = 0;
  // The fields are compared in order of rank, so version 10.0 passes against 6.3 although its
  // minor number is lower.
  mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

bool MonitorDpi(HMONITOR monitor, UINT* x, UINT* y) {
  using Proc = OWL::TModuleProc<HRESULT(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*)>;
  // Bound on the first call, which GetMonitorDpi makes only after the version check, since older
  // systems lack the function.
  static const Proc getDpiForMonitor(WYKLinkingUtils::ShcoreDLL::Instance(), "GetDpiForMonitor");
  *x = 0;
  *y = 0;
  HRESULT hr = getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, x, y);
  return SUCCEEDED(hr) && *x != 0 && *y != 0;
}

void ScreenDpi(UINT* x, UINT* y) {
  *x = 0;
  *y = 0;
  if (HDC dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)) {
    int dx = GetDeviceCaps(dc, LOGPIXELSX);
    int dy = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    if (dx > 0) *x = UINT(dx);
    if (dy > 0) *y = UINT(dy);
  }
  // Each axis falls back by itself, so neither can be stored as 0, which means not yet known.
  if (*x == 0) *x = kDefaultDpi;
  if (*y == 0) *y = kDefaultDpi;
}

}  // namespace

ULONGLONG GetMonitorDpi(HWND window) {
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
  UINT x = 0, y = 0;
  if (IsWindows81OrLater() && window && MonitorDpi(monitor, &x, &y)) {
    g_dpiX = x;
    g_dpiY = y;
  } else if (g_dpiX == 0 || g_dpiY == 0) {
    // Reached only while no pair is stored; otherwise the earlier answer stands, even if it came
    // from another window.
    ScreenDpi(&x, &y);
    g_dpiX = x;
    g_dpiY = y;
  }
  // The vertical value takes the upper 32 bits: 96 by 96 gives 0x0000006000000060.
  return (ULONGLONG(g_dpiY.load()) << 32) | g_dpiX.load();
}
