// Window timers on the virtual clock (platform/win32/clock.h). A due timer has one
// pending WM_TIMER at most; it is read after everything else in the queue. A timer
// of a window is known by (window, id): setting it again restarts it. A timer
// without a window gets an id of the system's, unless `id` names one it gave.
#pragma once

#include "platform/win32/clock.h"
#include "platform/win32/windef.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
