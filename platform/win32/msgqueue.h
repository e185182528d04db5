// Message queues: one per thread. GetMessageW and PeekMessageW read, in this order,
// posted messages, input (from the virtual mouse and keyboard), WM_QUIT, WM_PAINT
// for a window with something to repaint, and WM_TIMER of a due timer. A modal
// loop, and GetMessageW, that finds nothing asks the responder's idle script
// (testhooks/queue_hooks.h) what happens next; without one GetMessageW answers as
// if WM_QUIT had come, so nothing ever waits.
#pragma once

#include "platform/win32/windef.h"

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE)

// null window: a message of the thread (DispatchMessageW gives it to no window).
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// 0 for WM_QUIT, -1 for a bad window, else nonzero.
BOOL GetMessageW(LPMSG msg, HWND window, UINT first, UINT last);
BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
BOOL WaitMessage();
DWORD GetQueueStatus(UINT flags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
DWORD GetMessageTime();
DWORD GetMessagePos();
LPARAM GetMessageExtraInfo();
BOOL InSendMessage();
// Sent at once, as SendMessageW (there is one thread that owns windows).
BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            DWORD_PTR* result);
// Sent to every top-level window (HWND_BROADCAST with SendMessageW/PostMessageW).
#define HWND_BROADCAST ((HWND)0xffff)
UINT RegisterWindowMessageW(LPCWSTR name);

BOOL MessageBeep(UINT type);
