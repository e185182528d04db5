/*
 * Answers which monitor a window, point or rectangle belongs to, and what that monitor's areas and
 * DPI are. The window, point and rectangle queries all end in FromRect, which picks an entry of
 * the table from Monitors() and returns its position coded as a handle. MonitorAt turns a handle
 * back into its entry for GetMonitorInfoW and GetDpiForWindow. The table is fetched again for each
 * call, so a handle stands for a position in the current table, not for a particular monitor.
 */
#include "platform/win32/monitor.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "platform/win32/errors.h"
#include "platform/win32/user.h"

namespace {

// Handles are the table position plus one, spread out so they look like handles.
HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(uintptr_t(0x20000 + 0x10 * (index + 1))); }
// Undoes HandleOf: 0x20010 gives 0x10 / 0x10 - 1 = 0 and 0x20020 gives 1. Values off the 0x10 grid
// or beyond the table are refused.
bool IndexOf(HMONITOR m, size_t& index) {
  uintptr_t v = reinterpret_cast<uintptr_t>(m);
  if (v <= 0x20000 || (v - 0x20000) % 0x10) return false;
  index = (v - 0x20000) / 0x10 - 1;
  return index < win32::display::Monitors().size();
}

long long Overlap(const RECT& a, const RECT& b) {
  long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return (w > 0 && h > 0) ? w * h : 0;
}
// Squared, since it is only compared. An axis on which the rectangles meet adds 0; gaps of 60 and
// 80 give 3600 + 6400 = 10000.
long long Distance(const RECT& r, const RECT& m) {
  long long dx = std::max<long long>({0, m.left - r.right, r.left - m.right});
  long long dy = std::max<long long>({0, m.top - r.bottom, r.top - m.bottom});
  return dx * dx + dy * dy;
}

HMONITOR FromRect(const RECT& r, DWORD flags) {
  auto monitors = win32::display::Monitors();
  long long best = 0;
  size_t bestIndex = 0;
  bool found = false;
  for (size_t i = 0; i < monitors.size(); ++i) {
    long long o = Overlap(r, monitors[i].area);
    // Strictly greater, so equal overlaps go to the earlier entry.
    if (o > best) {
      best = o;
      bestIndex = i;
      found = true;
    }
  }
  if (found) return HandleOf(bestIndex);
  if (monitors.empty() || flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) {
    for (size_t i = 0; i < monitors.size(); ++i)
      if (monitors[i].primary) return HandleOf(i);
    // With no entry marked primary, the first one stands in.
    return HandleOf(0);
  }
  long long nearest = LLONG_MAX;
  for (size_t i = 0; i < monitors.size(); ++i) {
    long long d = Distance(r, monitors[i].area);
    if (d < nearest) {
      nearest = d;
      bestIndex = i;
    }
  }
  return HandleOf(bestIndex);
}

}  // namespace

namespace win32::display {
bool MonitorAt(HMONITOR monitor, Monitor& out) {
  size_t i;
  if (!IndexOf(monitor, i)) return false;
  auto monitors = Monitors();
  // IndexOf checked against its own fetch of the table; this checks the copy that is read.
  if (i >= monitors.size()) return false;
  out = monitors[i];
  return true;
}
}  // namespace win32::display

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT r;
  if (!window || !GetWindowRect(window, &r)) {
    if (flags == MONITOR_DEFAULTTONULL) return nullptr;
    // The monitor covering (0, 0) is taken, or the primary when none covers it.
    return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  }
  if (r.right <= r.left) r.right = r.left + 1;  // an empty window is on the monitor of its corner
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  return FromRect(r, flags);
}

// One pixel wide and high, because Overlap finds no area in an empty rectangle.
HMONITOR MonitorFromPoint(POINT p, DWORD flags) { return FromRect(RECT{p.x, p.y, p.x + 1, p.y + 1}, flags); }

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) return nullptr;
  RECT r = *rect;
  if (r.right <= r.left) r.right = r.left + 1;
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  return FromRect(r, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
  win32::display::Monitor m;
  if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW)) ||
      !win32::display::MonitorAt(monitor, m)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = m.area;
  info->rcWork = m.workArea;
  info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
  // Only the larger size promises room for szDevice; position 0 is written as DISPLAY1.
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    size_t index = 0;
    IndexOf(monitor, index);
    std::swprintf(reinterpret_cast<MONITORINFOEXW*>(info)->szDevice, CCHDEVICENAME, L"\\\\.\\DISPLAY%zu", index + 1);
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM param) {
  if (dc || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);  // drawing contexts are the drawing layer's
    return FALSE;
  }
  auto monitors = win32::display::Monitors();
  for (size_t i = 0; i < monitors.size(); ++i) {
    // A copy, so the callback gets the full monitor area, not the part inside the clip.
    RECT r = monitors[i].area;
    if (clip && !Overlap(r, *clip)) continue;
    if (!proc(HandleOf(i), nullptr, &r, param)) break;
  }
  return TRUE;
}

UINT GetDpiForSystem() { return win32::display::SystemDpi(); }

UINT GetDpiForWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  win32::display::Monitor m;
  return win32::display::MonitorAt(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), m) ? m.dpiX : 96;
}
