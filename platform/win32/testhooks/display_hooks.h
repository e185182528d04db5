// Test hooks of the display table; never called by module code.
#pragma once

#include <cstddef>

#include "platform/win32/display.h"

namespace win32::testhooks {
void SetMonitors(const std::vector<win32::display::Monitor>& monitors);
void SetSystemDpi(UINT dpi);
// Monitor DPIs of 0 are allowed, to meet callers that must not trust them.
void SetMonitorDpi(size_t index, UINT dpiX, UINT dpiY);
// What GetDpiForMonitor answers (S_OK: the table's values; a failure: that HRESULT and 0).
void SetDpiQueryResult(HRESULT hr);
// Back to one 1920 x 1080 monitor at 96 DPI, DPI queries answering.
void ResetDisplay();
}  // namespace win32::testhooks
