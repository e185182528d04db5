// The DPI of the monitor that shows a window.
#pragma once

#include "platform/win32/windef.h"

// Vertical DPI in the upper 32 bits, horizontal DPI in the lower 32. Asks the
// monitor (Windows 8.1 and later, with a window); otherwise, or when that fails,
// the last value obtained, else the screen DC's DPI, else 96. Never 0.
ULONGLONG GetMonitorDpi(HWND window);
