// Monitors of the display table (platform/win32/display.h) and their DPI.
#pragma once

#include "platform/win32/display.h"
#include "platform/win32/windef.h"

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define CCHDEVICENAME 32

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
struct MONITORINFOEXW {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
  WCHAR szDevice[CCHDEVICENAME];  // "\\.\DISPLAY1" and so on
};
using LPMONITORINFO = MONITORINFO*;
using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, LPRECT, LPARAM);

// A window is on the monitor its rectangle overlaps most; a window that overlaps
// none (or no window) gets what the flags say: null, the primary or the nearest.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
// cbSize must be that of MONITORINFO or MONITORINFOEXW.
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
// Only without a DC; each monitor meeting the clip rectangle (all without one).
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM param);
UINT GetDpiForSystem();
UINT GetDpiForWindow(HWND window);  // the DPI of its monitor; 0 for no window

namespace win32::display {
// The table entry behind a monitor handle; false when the handle is stale.
bool MonitorAt(HMONITOR monitor, Monitor& out);
}
