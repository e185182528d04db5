// Test hooks of the display table; never called by module code.
#pragma once

#include "platform/win32/display.h"

namespace win32::testhooks {
void SetMonitors(const std::vector<win32::display::Monitor>& monitors);
void SetSystemDpi(UINT dpi);
void ResetDisplay();
}  // namespace win32::testhooks
