// Inside of the window manager: what its files (registry, positions, activation,
// painting, queues, timers, input, dialogs, controls) call of each other. Only
// platform/ includes this.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/msgqueue.h"
#include "platform/win32/window_registry.h"
#include "platform/win32/errors.h"
#include "platform/win32/resources.h"
#include "platform/win32/sysparams.h"
#include "platform/win32/wingdi.h"

BOOL IsDialogMessageW(HWND dialog, MSG* msg);  // dialog.h

namespace win32::windows {

// ---- activation, focus and capture (focus.cpp) ------------------------------------
// Makes `top` the active window with the Windows messages (how: WA_ACTIVE or
// WA_CLICKACTIVE); null deactivates the application.
void ActivateTopLevel(HWND top, WPARAM how);
// A window is about to be hidden or destroyed: activation, focus and capture move on.
void LeavingWindow(HWND window, bool destroying);
HWND ActiveWindow();

// ---- painting (paint.cpp, nonclient.cpp) ------------------------------------------------
// Marks the window for repainting: its client area (erased first when `erase`), its
// frame when `frame`, and its children's when `children`.
void InvalidateAll(HWND window, bool erase, bool frame, bool children);
// Invalidates the part of `parent`'s client area given in its client coordinates (the
// desktop: nothing, top-level windows have their own images).
void InvalidateParentRect(HWND parent, const RECT& rect);
// The next window of the thread that needs WM_PAINT (under `filter` when given).
HWND NextWindowToPaint(DWORD thread, HWND filter);
// Keeps a top-level window's image at the size of its rectangle.
void SizeBacking(Window& w);
// The frame widths of a window with these styles (left, top, right, bottom insets).
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu);
int FrameWidth(DWORD style, DWORD exStyle);  // the border band alone
// The rectangles of the non-client parts, window coordinates.
struct NcLayout {
  RECT caption{};  // empty without WS_CAPTION
  RECT close{};    // the close button of WS_SYSMENU
  RECT vscroll{}, hscroll{}, grip{};
};
NcLayout NonClientLayout(const Window& w);

// ---- queues (msgqueue.cpp) ---------------------------------------------------------------
void RemoveWindowMessages(HWND window);
// Puts a message at the front of the posted queue of the window's thread (WM_CHAR
// from TranslateMessage is read next).
void PostFront(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs everything that is due now on this thread, without the idle step.
void PumpPending();
// The filter of the innermost running modal loop (IsDialogMessage of its dialog).
using MessageFilter = std::function<bool(MSG&)>;
bool InModalLoop();
// Runs a modal loop until `done()` holds. Each message goes to `filter` first (true:
// it handled it), else to TranslateMessage and DispatchMessageW. Returns false when
// the idle step ended the loop (the caller gives its default answer) or WM_QUIT came
// (it is posted again for the outer loop).
bool RunModalLoop(int idleKind, HWND window, const std::function<bool()>& done, MessageFilter filter);
// The dialog whose IsDialogMessageW an application's loop would call for this window.
HWND DialogFor(HWND window);
// The character a key-down message makes (TranslateMessage); false for none.
bool KeyChar(const MSG& keyDown, wchar_t& ch);

// ---- timers (timer.cpp) --------------------------------------------------------------------
void KillWindowTimers(HWND window);
// The earliest due time of any timer; false without timers.
bool NextTimerDue(std::uint64_t& due);
// Marks the timers due at `now` as pending (one pending WM_TIMER each) and re-arms them.
void MarkDueTimers(std::uint64_t now);
bool TakeTimerMessage(DWORD thread, HWND filter, UINT first, UINT last, bool remove, MSG& out);
bool IsTimerProc(HWND window, UINT_PTR id, LPARAM proc);

// ---- input (input.cpp) -----------------------------------------------------------------
// Turns the next raw input event of the thread into a message; false when none is
// left. `produced` is false for an event that was eaten or went nowhere.
bool CookInput(DWORD thread, MSG& out, bool& produced);
bool HasRawInput(DWORD thread);
void InputWindowGone(HWND window);
void NoteKeyMessage(const MSG& msg);  // the thread's key state follows retrieved key messages

// ---- others ------------------------------------------------------------------------------
void ClipboardWindowGone(HWND window);
void ScrollBarsPaint(HWND window, HDC windowDc);  // the window's own bars (scrollbar.cpp)
LRESULT ScrollBarNcMouse(HWND window, UINT message, WPARAM hit, LPARAM screenPoint);
void RegisterStandardClasses();  // controls.cpp: BUTTON, STATIC, EDIT, ...

// The window's DPI (its monitor's), for drawing.
int WindowDpi(HWND window);

}  // namespace win32::windows
