/*
 * Shifts window rectangles onto the work area of the nearest monitor; when no monitor information
 * is available, the rectangle serves as its own work area and clamping leaves it alone.
 */
#include "controls/WorkArea.h"

#include "platform/win32/monitor.h"

namespace WYKControls {
namespace {

RECT WorkAreaOf(const RECT& rect) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return rect;
  return info.rcWork;
}

void Offset(RECT& r, LONG dx, LONG dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

}  // namespace

void ClampToWorkArea(RECT& rect) {
  RECT work = WorkAreaOf(rect);
  // Top and left are corrected last so they win: against 0 to 1000, a span of 0 to 1200 first
  // moves to -200 to 1000, then back to 0 to 1200.
  if (rect.bottom > work.bottom) Offset(rect, 0, work.bottom - rect.bottom);
  if (rect.right > work.right) Offset(rect, work.right - rect.right, 0);
  if (rect.top < work.top) Offset(rect, 0, work.top - rect.top);
  if (rect.left < work.left) Offset(rect, work.left - rect.left, 0);
}

RECT CentreOnWorkArea(const RECT& rect) {
  RECT work = WorkAreaOf(rect);
  LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  RECT r{(work.left + work.right) / 2, (work.top + work.bottom) / 2, 0, 0};
  r.left -= width / 2;
  r.top -= height / 2;
  r.right = r.left + width;
  r.bottom = r.top + height;
  ClampToWorkArea(r);
  ClampToWorkArea(r);
  return r;
}

}  // namespace WYKControls
