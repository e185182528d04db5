// Activation, keyboard focus, mouse capture and the caret, with their messages in
// the Windows order: the window losing activation hears first, then the
// application (WM_ACTIVATEAPP), then the window gaining it, whose WM_ACTIVATE gives
// it the focus through DefWindowProcW.
#include <mutex>

#include "platform/win32/process.h"
#include "platform/win32/wm_internal.h"

namespace win32::windows {
void PlaceTopLevel(HWND h, HWND after);  // window_registry.cpp
void NoteActivated(HWND h);
}  // namespace win32::windows

using namespace win32::windows;

namespace {
// The handles can go stale. The getters for the active, focus and capture windows look them up
// first and answer null when the window is no longer registered, so use those rather than the
// fields.
struct FocusState {
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool appActive = false;
  HWND caretWindow = nullptr;
  POINT caretPos{};
  int caretHidden = 0;
};
FocusState& F() {
  static FocusState* f = new FocusState;  // lives as long as the process
  return *f;
}

// Returns a copy of the handles, so that callers can send messages after the lock is released,
// while handlers may create or destroy windows.
std::vector<HWND> AppTopLevel() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  std::vector<HWND> out;
  DWORD pid = GetCurrentProcessId();
  for (HWND h : TopLevel())
    if (Window* w = Find(h); w && w->processId == pid) out.push_back(h);
  return out;
}

bool Inside(HWND outer, HWND inner) { return inner && (inner == outer || IsChild(outer, inner)); }

HWND RootOf(HWND h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(h);
  return w ? Root(*w)->handle : nullptr;
}
}  // namespace

namespace win32::windows {

HWND ActiveWindow() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return Find(F().active) ? F().active : nullptr;
}

// State changes happen under the lock, messages are sent outside it. The old window hears of its
// loss while it is still recorded as active.
void ActivateTopLevel(HWND top, WPARAM how) {
  // A child stands for its top-level window. An unknown handle becomes null and so means that no
  // window is to be active.
  if (top) top = RootOf(top);
  HWND old = ActiveWindow();
  // Activating the active window again only raises it; no messages are sent.
  if (top == old) {
    if (top) {
      std::lock_guard<std::recursive_mutex> g(Lock());
      PlaceTopLevel(top, HWND_TOP);
    }
    return;
  }
  if (old) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(top));
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(top));
  }
  if (!top) {
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      F().active = nullptr;
    }
    // Cleared before the messages go out, so a handler that activates a window again finds the
    // application inactive and announces its return.
    if (F().appActive) {
      F().appActive = false;
      for (HWND h : AppTopLevel()) SendMessageW(h, WM_ACTIVATEAPP, FALSE, 0);
    }
    SetFocus(nullptr);
    return;
  }
  // Moving between two windows of an already active application skips this step.
  if (!F().appActive) {
    F().appActive = true;
    for (HWND h : AppTopLevel()) SendMessageW(h, WM_ACTIVATEAPP, TRUE, GetCurrentThreadId());
  }
  {
    // Recorded before WM_ACTIVATE is sent: the default handling calls SetFocus, which would
    // otherwise find another window active and start a second activation.
    std::lock_guard<std::recursive_mutex> g(Lock());
    F().active = top;
    PlaceTopLevel(top, HWND_TOP);
    NoteActivated(top);
  }
  SendMessageW(top, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
  SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(top) ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

// Takes capture, activation and focus away from a window that is hidden or destroyed. The focus
// comes after activation, because the next window may already have taken it.
void LeavingWindow(HWND window, bool destroying) {
  if (Inside(window, GetCapture())) ReleaseCapture();
  if (ActiveWindow() == window) {
    // The owner takes over, else the next visible window of the application.
    HWND next = nullptr;
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Find(window);
      if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner)) next = w->owner;
      if (!next)
        for (HWND t : TopLevel()) {
          Window* o = Find(t);
          // Windows owned by the leaving one are passed over, as are those already being
          // destroyed.
          if (t == window || !o || o->destroying || o->owner == window) continue;
          if ((o->style & WS_VISIBLE) && !(o->style & WS_DISABLED) && !(o->exStyle & WS_EX_NOACTIVATE)) {
            next = t;
            break;
          }
        }
    }
    ActivateTopLevel(next, WA_ACTIVE);
  }
  if (destroying && Inside(window, GetFocus())) SetFocus(nullptr);
  if (F().caretWindow == window && destroying) F().caretWindow = nullptr;
}

}  // namespace win32::windows

HWND GetActiveWindow() { return ActiveWindow(); }

HWND SetActiveWindow(HWND window) {
  HWND old = ActiveWindow();
  if (!IsWindow(window)) return nullptr;
  ActivateTopLevel(window, WA_ACTIVE);
  return old;
}

// No separate foreground window is kept; it is the active one.
HWND GetForegroundWindow() { return ActiveWindow(); }

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  ActivateTopLevel(window, WA_ACTIVE);
  return TRUE;
}

HWND GetFocus() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return Find(F().focus) ? F().focus : nullptr;
}

// Returns the focus window from before the call, even if activation moves the focus in between.
HWND SetFocus(HWND window) {
  if (window && !IsWindow(window)) return nullptr;
  HWND before = GetFocus();
  if (window == before) return before;
  if (window) {
    HWND top = RootOf(window);
    if (ActiveWindow() != top) ActivateTopLevel(top, WA_ACTIVE);
    // WM_ACTIVATE may already have given this window the focus; going on would send the focus
    // messages twice.
    if (GetFocus() == window) return before;
  }
  // Read again, because activation may have moved the focus; WM_KILLFOCUS must go to the present
  // holder.
  HWND old = GetFocus();
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    F().focus = window;
  }
  if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // A WM_KILLFOCUS handler can move the focus elsewhere; this window then gets no WM_SETFOCUS.
  if (window && GetFocus() == window) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return before;
}

HWND GetCapture() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return Find(F().capture) ? F().capture : nullptr;
}

HWND SetCapture(HWND window) {
  if (!IsWindow(window)) return nullptr;
  HWND old = GetCapture();
  if (old == window) return old;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    F().capture = window;
  }
  if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = GetCapture();
  {
    // Cleared before the message, so the handler already sees no capture.
    std::lock_guard<std::recursive_mutex> g(Lock());
    F().capture = nullptr;
  }
  if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

// Returns whether the window was disabled before, not whether the call succeeded.
BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = (w->style & WS_DISABLED) != 0;
  }
  // Cancelling modes and dropping the focus come before the style bit is set, so these handlers
  // still see an enabled window.
  if (!enable && !wasDisabled) {
    SendMessageW(window, WM_CANCELMODE, 0, 0);
    if (Inside(window, GetFocus())) SetFocus(nullptr);
  }
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    // Looked up again, because the messages above may have destroyed the window.
    Window* w = Find(window);
    if (!w) return wasDisabled;
    if (enable) w->style &= ~DWORD(WS_DISABLED);
    else w->style |= WS_DISABLED;
  }
  // Sent only on a change: disabling a disabled window compares true with true and stays silent.
  if (wasDisabled != !enable) SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL CreateCaret(HWND window, HBITMAP, int, int) {
  if (!IsWindow(window)) return FALSE;
  F().caretWindow = window;
  // A new caret starts hidden once, so one ShowCaret brings the count to 0. The bitmap and size
  // are not used.
  F().caretHidden = 1;
  return TRUE;
}
BOOL DestroyCaret() {
  F().caretWindow = nullptr;
  return TRUE;
}
BOOL ShowCaret(HWND window) {
  if (!F().caretWindow || (window && window != F().caretWindow)) return FALSE;
  // The count stops at 0, so extra shows cannot offset later hides, while each hide needs its own
  // show.
  if (F().caretHidden > 0) --F().caretHidden;
  return TRUE;
}
BOOL HideCaret(HWND window) {
  if (!F().caretWindow || (window && window != F().caretWindow)) return FALSE;
  ++F().caretHidden;
  return TRUE;
}
BOOL SetCaretPos(int x, int y) {
  // The position is stored even without a caret; only the result tells the difference.
  F().caretPos = POINT{x, y};
  return F().caretWindow != nullptr;
}
BOOL GetCaretPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = F().caretPos;
  return TRUE;
}

namespace win32::testhooks {
// Another application takes the foreground (WM_ACTIVATEAPP FALSE), or ours gets it back.
void SwitchApplication(HWND activate) { ActivateTopLevel(activate, WA_ACTIVE); }
void ResetFocus() {
  // Replaces the whole state at once and sends no messages.
  F() = FocusState{};
}
}  // namespace win32::testhooks
