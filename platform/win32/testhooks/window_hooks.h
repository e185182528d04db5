// Test hooks of the window registry; never called by module code.
#pragma once

#include "platform/win32/user.h"

namespace win32::testhooks {
// Makes the window look as if another process owned it.
void SetWindowProcessId(HWND window, DWORD processId);
// Forgets every window (without messages), every class but the platform's own,
// and the activation.
void ResetWindows();
}  // namespace win32::testhooks
