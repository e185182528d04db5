// Test hooks of the system colours and metrics; never called by module code.
#pragma once

#include "platform/win32/sysparams.h"

namespace win32::testhooks {
// As SetSysColors: top-level windows hear WM_SYSCOLORCHANGE and repaint.
void SetSystemColor(int index, COLORREF color);
void SetSystemMetric(int index, int value);
void ResetSystemTable();  // the defaults again
}  // namespace win32::testhooks
