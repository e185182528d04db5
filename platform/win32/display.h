// The display table: monitors with their areas and DPI, and the OS version.
// Module code reaches it through the Win32 calls; tests change it through
// platform/win32/testhooks/display_hooks.h.
#pragma once

#include <vector>

#include "platform/win32/windef.h"

namespace win32::display {

struct Monitor {
  RECT area;      // in virtual-screen coordinates
  RECT workArea;  // area minus the task bar
  UINT dpiX;
  UINT dpiY;
  bool primary;
};

// Snapshot of the monitors; the first is primary. Default: one 1920 x 1080 monitor at 96 DPI
// with a 40-pixel task bar at the bottom.
std::vector<Monitor> Monitors();
// DPI of the primary monitor (the screen DC's LOGPIXELSX/Y).
UINT SystemDpi();

}  // namespace win32::display
