// The virtual mouse and keyboard. Injected events wait in the thread's input queue
// as the hardware's would; reading one routes it (capture, hit test, WM_SETCURSOR,
// activation by a click, double clicks) and makes the message.
#include "platform/win32/input.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "platform/win32/clock.h"
#include "platform/win32/process.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/wm_internal.h"

using namespace win32::windows;

namespace {

// One device event before routing. Inject fills pt, time and thread; button, delta or vk, up and
// ch count only for the matching kind.
struct Raw {
  enum Kind { Move, Down, Up, Wheel, HWheel, Key } kind;
  POINT pt;
  int button;  // logical: 0 left, 1 right, 2 middle
  int delta;
  UINT vk;     // the left or right key where there are two
  bool up;
  wchar_t ch;  // VK_PACKET
  DWORD time;
  DWORD thread;
};

// State shared by injection and reading, guarded by lock. The mutex is recursive, so a function
// that holds it may call another that takes it.
struct InputState {
  std::recursive_mutex lock;
  std::deque<Raw> raw;
  POINT cursor{0, 0};
  // Changed as soon as a key or button is injected, while sync changes only when the event is
  // read. The two differ while events wait in raw. In both, 0x80 means down and 1 means toggled.
  BYTE async[256] = {};
  BYTE sync[256] = {};
  bool swapped = false;
  HWND lastClickWindow = nullptr;
  // -1 means there is no earlier press for the next one to pair with, whatever the other last
  // fields hold.
  int lastButton = -1;
  DWORD lastTime = 0;
  POINT lastPt{};
  HWND tracking = nullptr;
  DWORD trackFlags = 0;
  HCURSOR cursorShape = nullptr;
  int showCount = 0;
};
InputState& I() {
  static InputState* s = new InputState;  // lives as long as the process
  return *s;
}

UINT Generic(UINT vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}
// Takes a generic modifier to be its left key, so that SetKey can derive the generic entry from
// the left and right ones.
UINT Specific(UINT vk) {
  switch (vk) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return vk;
  }
}

// Records a press or release of vk and keeps the generic modifier in step. From 0, a press gives
// 0x81 and a release 0x01; the next press and release give 0x80 and 0x00. A repeated press of a
// held key leaves the toggle bit alone.
void SetKey(BYTE* table, UINT vk, bool down) {
  UINT g = Generic(vk);
  if (down) {
    if (!(table[vk] & 0x80)) table[vk] ^= 1;  // toggled on each press
    table[vk] |= 0x80;
  } else {
    table[vk] &= BYTE(~0x80);
  }
  if (g != vk) {
    UINT l = g == VK_SHIFT ? VK_LSHIFT : g == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
    // Relies on each right key's code being its left key's plus one, as with 0xA0 and 0xA1. The
    // generic key stays down until both are up, so releasing one Shift while the other is held
    // keeps VK_SHIFT down.
    bool any = (table[l] & 0x80) || (table[l + 1] & 0x80);
    if (any && !(table[g] & 0x80)) table[g] ^= 1;
    table[g] = BYTE((table[g] & 1) | (any ? 0x80 : 0));
  }
}

// Indexed by the physical button for async and by the logical button for sync.
const int kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

// Builds the MK_ flags from sync, so CookMouse updates sync first: a left press then carries
// MK_LBUTTON and its release does not.
WPARAM MouseKeys() {
  WPARAM k = 0;
  auto& s = I().sync;
  if (s[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
  if (s[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
  if (s[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
  if (s[VK_SHIFT] & 0x80) k |= MK_SHIFT;
  if (s[VK_CONTROL] & 0x80) k |= MK_CONTROL;
  return k;
}

bool Contains(Window& w, POINT screen) {
  POINT o = WindowOrigin(w);
  RECT r{o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
  if (!PtInRect(&r, screen)) return false;
  // The region is relative to the window's own corner, so the screen point is shifted by the
  // origin.
  return !w.region || PtInRegion(w.region, screen.x - o.x, screen.y - o.y);
}

// The deepest visible window under the point, not in `skip`; disabled children
// leave the point to their parent.
HWND Under(POINT pt, const std::vector<HWND>& skip, bool& disabledTop) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto skipped = [&](HWND h) { return std::find(skip.begin(), skip.end(), h) != skip.end(); };
  disabledTop = false;
  // The first match in TopLevel's order wins; later windows are not looked at.
  for (HWND t : TopLevel()) {
    Window* w = Find(t);
    if (!w || !(w->style & WS_VISIBLE) || skipped(t) || !Contains(*w, pt)) continue;
    if (w->style & WS_DISABLED) {
      // A disabled top-level window still blocks what is behind it. The flag tells the caller that
      // the handle returned cannot take input.
      disabledTop = true;
      return t;
    }
    Window* cur = w;
    // Each round goes one level down, to the first visible child that contains the point, and
    // stops when there is none.
    for (;;) {
      POINT co = ClientOrigin(*cur);
      RECT client{co.x, co.y, co.x + (cur->client.right - cur->client.left), co.y + (cur->client.bottom - cur->client.top)};
      // A point on the frame belongs to the window itself, so its children are not tried.
      if (!PtInRect(&client, pt)) break;
      Window* next = nullptr;
      for (HWND c : cur->children) {
        Window* cw = Find(c);
        if (!cw || !(cw->style & WS_VISIBLE) || skipped(c) || !Contains(*cw, pt)) continue;
        // This ends the scan with next still null, so the parent is the answer even if a later
        // sibling also contains the point.
        if (cw->style & WS_DISABLED) break;
        next = cw;
        break;
      }
      if (!next) break;
      cur = next;
    }
    return cur->handle;
  }
  return nullptr;
}

// Asks the window found by Under for its hit code. A window that answers HTTRANSPARENT joins skip
// and the search starts again, for at most 64 rounds. Under has released its lock by the time the
// message is sent. When no window is found, hit may be left as the caller set it.
HWND HitTarget(POINT pt, LRESULT& hit, bool& disabledTop) {
  std::vector<HWND> skip;
  for (int i = 0; i < 64; ++i) {
    HWND h = Under(pt, skip, disabledTop);
    if (!h) return nullptr;
    if (disabledTop) {
      hit = HTERROR;
      return h;
    }
    hit = SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    if (hit != HTTRANSPARENT) return h;
    skip.push_back(h);
  }
  return nullptr;
}

bool HasDblClks(HWND h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(h);
  return w && (w->cls->style & CS_DBLCLKS);
}

// Ends the leave request once the mouse is outside the tracked part of the window. The request is
// cleared before the message is posted, so each one yields a single leave.
void EndTracking(HWND target, LRESULT hit) {
  HWND tracked;
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    tracked = I().tracking;
    if (!tracked) return;
    bool nc = (I().trackFlags & TME_NONCLIENT) != 0;
    // Still inside: a client request needs HTCLIENT, a nonclient request any other code. Moving
    // from the client area to the caption thus ends a client request although the window is the
    // same.
    if (target == tracked && ((hit == HTCLIENT) != nc)) return;
    I().tracking = nullptr;
  }
  PostMessageW(tracked, (I().trackFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Turns a mouse event into a message, sending the messages that must come before it on the way.
// False means the event was used up without one.
bool CookMouse(const Raw& e, MSG& out) {
  HWND capture = GetCapture();
  LRESULT hit = HTCLIENT;
  bool disabledTop = false;
  HWND target;
  if (e.kind == Raw::Wheel || e.kind == Raw::HWheel) {
    // The wheel goes to the focus window, or else the active one, not to the window under the
    // cursor. Its position stays in screen coordinates, and a delta of -120 becomes 0xFF88 in the
    // high word.
    target = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!target) return false;
    out = MSG{target, UINT(e.kind == Raw::Wheel ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL),
              MAKEWPARAM(WORD(MouseKeys()), WORD(short(e.delta))), MAKELPARAM(e.pt.x, e.pt.y), e.time, e.pt};
    return true;
  }
  // Under capture there is no hit test: hit stays HTCLIENT, and tracking, WM_SETCURSOR and
  // activation are all passed over.
  target = capture ? capture : HitTarget(e.pt, hit, disabledTop);
  // Done before the null check, so that moving off all windows also posts the leave.
  if (!capture) EndTracking(target, hit);
  if (!target) return false;
  UINT base = e.kind == Raw::Move ? WM_MOUSEMOVE
              : e.button == 0     ? (e.kind == Raw::Down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
              : e.button == 1     ? (e.kind == Raw::Down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                                  : (e.kind == Raw::Down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
  if (!capture) SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(WORD(short(hit)), base));
  // Over a disabled top-level window, WM_SETCURSOR with HTERROR is all that is sent.
  if (disabledTop) return false;
  // Must come before MouseKeys is read for the message below.
  if (e.kind != Raw::Move) {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    SetKey(I().sync, UINT(kButtonVk[e.button]), e.kind == Raw::Down);
  }
  if (e.kind == Raw::Down && !capture) {
    HWND top = GetAncestor(target, GA_ROOT);
    if (top != GetActiveWindow()) {
      // A press in an inactive top-level window first asks the target whether to activate. A plain
      // 0 counts as MA_ACTIVATE, and the two EAT answers drop the press itself.
      LRESULT r = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(WORD(short(hit)), base));
      if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) ActivateTopLevel(top, WA_CLICKACTIVE);
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
      // The window procedures run by the steps above may have destroyed the target.
      if (!IsWindow(target)) return false;
    }
  }
  UINT msg = base;
  if (e.kind == Raw::Down) {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    auto& s = I();
    bool nc = hit != HTCLIENT;
    // A double click needs the same button and window, at most 500 ms between presses, and a
    // distance within half the metric on each axis. CS_DBLCLKS matters only in the client area.
    // The unsigned time difference stays right when the tick count wraps.
    bool dbl = s.lastButton == e.button && s.lastClickWindow == target && e.time - s.lastTime <= GetDoubleClickTime() &&
               std::abs(e.pt.x - s.lastPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(e.pt.y - s.lastPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2 && (nc || HasDblClks(target));
    if (dbl) {
      msg = base + 2;  // the DBLCLK message of the button
      // Forgets the pair, so a third quick press is a single click again and not a second double
      // click.
      s.lastButton = -1;
    } else {
      s.lastButton = e.button;
      s.lastClickWindow = target;
      s.lastTime = e.time;
      s.lastPt = e.pt;
    }
  }
  // Client messages carry client coordinates, which under capture can be negative or beyond the
  // window's size.
  if (hit == HTCLIENT || capture) {
    POINT p = e.pt;
    ScreenToClient(target, &p);
    out = MSG{target, msg, MouseKeys(), MAKELPARAM(p.x, p.y), e.time, e.pt};
  } else {
    // The nonclient messages run in the same order as the client ones, so one offset serves:
    // WM_LBUTTONDOWN, 0x201, becomes 0x201 - 0x200 + 0xA0 = 0xA1, WM_NCLBUTTONDOWN. The hit code
    // takes the place of the key flags, and the point stays on the screen.
    out = MSG{target, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit), MAKELPARAM(e.pt.x, e.pt.y), e.time, e.pt};
  }
  return true;
}

// Makes the key message for the focus window, or for the active window as a system key when
// nothing has the focus. sync is updated even if neither exists and false is returned.
bool CookKey(const Raw& e, MSG& out) {
  HWND target = GetFocus();
  bool sys;
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    // Read before SetKey changes the entry; it becomes bit 30, the previous state.
    bool wasDown = (I().sync[e.vk] & 0x80) != 0;
    SetKey(I().sync, e.vk, !e.up);
    bool alt = (I().sync[VK_MENU] & 0x80) != 0;
    // Releasing Alt has already cleared alt here, so the key itself is tested too and the release
    // is still WM_SYSKEYUP.
    sys = alt || Generic(e.vk) == VK_MENU || e.vk == VK_F10 || !target;
    if (!target) target = GetActiveWindow();
    if (!target) return false;
    UINT vk = Generic(e.vk);
    // Repeat count 1, with the low byte of the key code where Windows has the scan code. Pressing
    // VK_LEFT, 0x25, gives 0x01250001 with the extended bit from the next line. wParam has the
    // generic key, so only these bits tell left from right.
    LPARAM lp = 1 | (LPARAM(e.vk & 0xFF) << 16);
    if (e.vk == VK_RCONTROL || e.vk == VK_RMENU || (e.vk >= VK_PRIOR && e.vk <= VK_DELETE)) lp |= LPARAM(1) << 24;
    if (alt) lp |= LPARAM(1) << 29;
    if (wasDown) lp |= LPARAM(1) << 30;
    if (e.up) lp |= LPARAM(1) << 31 | LPARAM(1) << 30;
    // KeyChar takes the character back from the same upper half, so LPARAM must be 64 bits wide.
    if (e.vk == VK_PACKET) lp |= LPARAM(uint32_t(e.ch)) << 32;  // the character, above the Windows bits
    UINT msg = e.up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    out = MSG{target, msg, vk, lp, e.time, I().cursor};
  }
  return true;
}

// Stamps the event with the present time, cursor and thread, so later moves do not alter it, and
// queues it for the calling thread.
void Inject(Raw e) {
  e.time = GetTickCount();
  e.thread = GetCurrentThreadId();
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    e.pt = I().cursor;
    I().raw.push_back(e);
  }
  // Outside a modal loop the messages are pumped before this returns; inside one the event is only
  // queued. The lock is released first, as pumping can run window procedures.
  if (!InModalLoop()) PumpPending();
}

// async follows the physical button, the event the logical one. With swapped buttons, pressing the
// left sets VK_LBUTTON in async but arrives as a right press; the middle button is never
// exchanged.
void Button(win32::testhooks::Button b, bool down) {
  int physical = b == win32::testhooks::Button::Left ? 0 : b == win32::testhooks::Button::Right ? 1 : 2;
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    SetKey(I().async, UINT(kButtonVk[physical]), down);
  }
  int logical = physical;
  if (I().swapped && physical < 2) logical = 1 - physical;
  Raw e{};
  e.kind = down ? Raw::Down : Raw::Up;
  e.button = logical;
  Inject(e);
}

struct KeyOfChar {
  UINT vk;
  bool shift;
};
// Read both ways: FindKey goes from character to key, KeyChar from key and Shift to character.
const struct {
  UINT vk;
  wchar_t plain, shifted;
} kOem[] = {{VK_OEM_1, L';', L':'},     {VK_OEM_PLUS, L'=', L'+'}, {VK_OEM_COMMA, L',', L'<'}, {VK_OEM_MINUS, L'-', L'_'},
            {VK_OEM_PERIOD, L'.', L'>'}, {VK_OEM_2, L'/', L'?'},    {VK_OEM_3, L'`', L'~'},     {VK_OEM_4, L'[', L'{'},
            {VK_OEM_5, L'\\', L'|'},     {VK_OEM_6, L']', L'}'},    {VK_OEM_7, L'\'', L'"'}};
// Indexed by digit: Shift+2 gives entry 2, '@'.
const wchar_t kShiftDigits[] = L")!@#$%^&*(";

// Finds the key, and whether Shift is needed, for a character of the US layout. On false k is not
// set, and TypeText sends the character as VK_PACKET instead.
bool FindKey(wchar_t c, KeyOfChar& k) {
  if (c >= L'a' && c <= L'z') k = {UINT(c - 32), false};
  else if (c >= L'A' && c <= L'Z') k = {UINT(c), true};
  else if (c >= L'0' && c <= L'9') k = {UINT(c), false};
  else if (c == L' ') k = {VK_SPACE, false};
  else if (c == L'\r' || c == L'\n') k = {VK_RETURN, false};
  else if (c == L'\t') k = {VK_TAB, false};
  else if (c == L'\b') k = {VK_BACK, false};
  else {
    for (int i = 0; i < 10; ++i)
      if (kShiftDigits[i] == c) {
        k = {UINT(L'0' + i), true};
        return true;
      }
    for (auto& o : kOem) {
      if (o.plain == c) {
        k = {o.vk, false};
        return true;
      }
      if (o.shifted == c) {
        k = {o.vk, true};
        return true;
      }
    }
    return false;
  }
  return true;
}

}  // namespace

namespace win32::windows {

// True does not promise a message, since the event may be used up without one.
bool HasRawInput(DWORD thread) {
  std::lock_guard<std::recursive_mutex> g(I().lock);
  for (const Raw& r : I().raw)
    if (r.thread == thread) return true;
  return false;
}

// Takes the thread's oldest event. The result says whether there was one, and produced whether out
// was filled, so a caller can see true with no message and try again.
bool CookInput(DWORD thread, MSG& out, bool& produced) {
  Raw e;
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    auto it = std::find_if(I().raw.begin(), I().raw.end(), [&](const Raw& r) { return r.thread == thread; });
    if (it == I().raw.end()) return false;
    e = *it;
    // The event leaves the queue and the lock is released before cooking, because handlers called
    // from CookMouse may inject or read more input.
    I().raw.erase(it);
  }
  produced = e.kind == Raw::Key ? CookKey(e, out) : CookMouse(e, out);
  return true;
}

// Drops the handle of a destroyed window, so that it gets no leave message and no later press
// pairs with its last click.
void InputWindowGone(HWND window) {
  std::lock_guard<std::recursive_mutex> g(I().lock);
  if (I().tracking == window) I().tracking = nullptr;
  if (I().lastClickWindow == window) I().lastButton = -1;
}

void NoteKeyMessage(const MSG&) {}

// Gives the character for a key message, or false if it has none. Shift, Ctrl, Alt and Caps Lock
// are taken from sync as it is at the call, not from the message.
bool KeyChar(const MSG& m, wchar_t& ch) {
  UINT vk = UINT(m.wParam);
  if (vk == VK_PACKET) {
    ch = wchar_t(uint32_t(uint64_t(m.lParam) >> 32));
    return ch != 0;
  }
  std::lock_guard<std::recursive_mutex> g(I().lock);
  bool shift = I().sync[VK_SHIFT] & 0x80, ctrl = I().sync[VK_CONTROL] & 0x80, alt = I().sync[VK_MENU] & 0x80;
  bool caps = I().sync[VK_CAPITAL] & 1;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 3, but not with Alt held too. Otherwise Shift and Caps Lock cancel out: with
    // both on, A gives 'a'.
    if (ctrl && !alt) ch = wchar_t(vk - 'A' + 1);
    else ch = (shift != caps) ? wchar_t(vk) : wchar_t(vk + 32);
    return true;
  }
  // Apart from letters, only Return and Backspace have a character with Ctrl.
  if (ctrl && !alt) {
    if (vk == VK_RETURN) {
      ch = L'\n';
      return true;
    }
    if (vk == VK_BACK) {
      ch = 0x7F;
      return true;
    }
    return false;
  }
  if (vk >= '0' && vk <= '9') {
    ch = shift ? kShiftDigits[vk - '0'] : wchar_t(vk);
    return true;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    ch = wchar_t(L'0' + (vk - VK_NUMPAD0));
    return true;
  }
  switch (vk) {
    case VK_SPACE: ch = L' '; return true;
    case VK_RETURN: ch = L'\r'; return true;
    case VK_BACK: ch = L'\b'; return true;
    case VK_TAB: ch = L'\t'; return true;
    case VK_ESCAPE: ch = 0x1B; return true;
    case VK_DECIMAL: ch = L'.'; return true;
    case VK_ADD: ch = L'+'; return true;
    case VK_SUBTRACT: ch = L'-'; return true;
    case VK_MULTIPLY: ch = L'*'; return true;
    case VK_DIVIDE: ch = L'/'; return true;
    default: break;
  }
  for (auto& o : kOem)
    if (o.vk == vk) {
      ch = shift ? o.shifted : o.plain;
      return true;
    }
  return false;
}

}  // namespace win32::windows

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard<std::recursive_mutex> g(I().lock);
  BYTE b = I().sync[vk];
  // An entry of 0x81 gives 0x8001, which is negative as a SHORT, so a test for below zero means
  // down.
  return SHORT(((b & 0x80) ? 0x8000 : 0) | (b & 1));
}

// Sees a key as soon as it is injected, even while its message waits. The toggle bit is not
// reported.
SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard<std::recursive_mutex> g(I().lock);
  return (I().async[vk] & 0x80) ? SHORT(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  std::lock_guard<std::recursive_mutex> g(I().lock);
  // The caller's buffer must hold 256 bytes.
  std::memcpy(state, I().sync, 256);
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  std::lock_guard<std::recursive_mutex> g(I().lock);
  *point = I().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    I().cursor = POINT{x, y};
  }
  // The jump goes through the queue like a real move, so hit testing and leave tracking follow it.
  Raw e{};
  e.kind = Raw::Move;
  Inject(e);
  return TRUE;
}

// Returns the previous setting. Events already queued keep the button they were given.
BOOL SwapMouseButton(BOOL swap) {
  std::lock_guard<std::recursive_mutex> g(I().lock);
  BOOL was = I().swapped;
  I().swapped = swap != FALSE;
  win32::sysparams::SetMetric(SM_SWAPBUTTON, I().swapped ? 1 : 0);
  return was;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT t) {
  if (!t || t->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  if (t->dwFlags & TME_QUERY) {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    t->hwndTrack = I().tracking;
    // trackFlags keeps only TME_NONCLIENT, so TME_LEAVE is added back for the answer.
    t->dwFlags = I().tracking ? (I().trackFlags | TME_LEAVE) : 0;
    return TRUE;
  }
  if (t->dwFlags & TME_CANCEL) {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    // A cancel that names another window succeeds and leaves the request in place.
    if (I().tracking == t->hwndTrack) I().tracking = nullptr;
    return TRUE;
  }
  if (!(t->dwFlags & TME_LEAVE)) return TRUE;
  if (!IsWindow(t->hwndTrack)) return FALSE;
  POINT pt;
  GetCursorPos(&pt);
  LRESULT hit = HTNOWHERE;
  bool disabledTop = false;
  HWND under = HitTarget(pt, hit, disabledTop);
  bool nc = (t->dwFlags & TME_NONCLIENT) != 0;
  if (under != t->hwndTrack || ((hit == HTCLIENT) == nc)) {
    // Not over it: the leave comes at once.
    PostMessageW(t->hwndTrack, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  std::lock_guard<std::recursive_mutex> g(I().lock);
  // There is one slot, so a new request replaces an earlier one, even another window's.
  I().tracking = t->hwndTrack;
  I().trackFlags = t->dwFlags & TME_NONCLIENT;
  return TRUE;
}

// Sends WM_NCHITTEST through HitTarget, so window procedures run and transparent windows are
// passed over.
HWND WindowFromPoint(POINT point) {
  LRESULT hit;
  bool disabledTop;
  HWND h = HitTarget(point, hit, disabledTop);
  return disabledTop ? nullptr : h;
}

// Looks one level down and sends no messages. The first child that passes the flags wins; the
// parent is returned if none does, and null if the point is outside its client area.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* p = Find(parent);
  if (!p) return nullptr;
  RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PtInRect(&client, point)) return nullptr;
  for (HWND c : p->children) {
    Window* w = Find(c);
    if (!w || !PtInRect(&w->rect, point)) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
    return c;
  }
  return parent;
}
HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }
HWND RealChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE);
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  // Cursors are tokens: the system's by id, a module's by (module, id or name).
  static std::map<std::pair<HINSTANCE, std::wstring>, HCURSOR>* named = new std::map<std::pair<HINSTANCE, std::wstring>, HCURSOR>;
  // System cursors need no map entry: IDC_ARROW, 32512, becomes 0x37F00.
  if (!instance && IS_INTRESOURCE(name)) return reinterpret_cast<HCURSOR>(uintptr_t(0x30000) + LOWORD(name));
  std::wstring key = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(LOWORD(name)) : std::wstring(name ? name : L"");
  std::lock_guard<std::recursive_mutex> g(I().lock);
  auto& slot = (*named)[{instance, key}];
  // The lookup has already inserted the slot, so size counts it and the first token is 0x40001.
  // Loading the same cursor again returns the same token.
  if (!slot) slot = reinterpret_cast<HCURSOR>(uintptr_t(0x40000) + named->size());
  return slot;
}

HCURSOR SetCursor(HCURSOR cursor) {
  std::lock_guard<std::recursive_mutex> g(I().lock);
  HCURSOR old = I().cursorShape;
  I().cursorShape = cursor;
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard<std::recursive_mutex> g(I().lock);
  return I().cursorShape;
}

// Only counts, and returns the new count, which can be negative.
int ShowCursor(BOOL show) {
  std::lock_guard<std::recursive_mutex> g(I().lock);
  return show ? ++I().showCount : --I().showCount;
}

BOOL DestroyCursor(HCURSOR) { return TRUE; }

namespace win32::testhooks {

void MoveMouse(int x, int y) {
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    // Set before Inject, which copies the cursor into the event.
    I().cursor = POINT{x, y};
  }
  Raw e{};
  e.kind = Raw::Move;
  Inject(e);
}
// The qualifier reaches the file's function, since Button here names the type.
void MouseDown(testhooks::Button b) { ::Button(b, true); }
void MouseUp(testhooks::Button b) { ::Button(b, false); }
void Click(int x, int y, testhooks::Button b) {
  MoveMouse(x, y);
  MouseDown(b);
  MouseUp(b);
}
// The second press comes without a move, so the position test in CookMouse holds.
void DoubleClick(int x, int y, testhooks::Button b) {
  Click(x, y, b);
  MouseDown(b);
  MouseUp(b);
}
void Wheel(int delta, bool horizontal) {
  Raw e{};
  e.kind = horizontal ? Raw::HWheel : Raw::Wheel;
  e.delta = delta;
  Inject(e);
}
void MoveMouseTo(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  MoveMouse(p.x, p.y);
}
void ClickAt(HWND window, int x, int y, testhooks::Button b) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  Click(p.x, p.y, b);
}
void DoubleClickAt(HWND window, int x, int y, testhooks::Button b) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  DoubleClick(p.x, p.y, b);
}

// A second call without KeyUp acts as a repeat: the message has bit 30 set and the toggle stays.
void KeyDown(UINT vk) {
  vk = Specific(vk);
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    SetKey(I().async, vk, true);
  }
  Raw e{};
  e.kind = Raw::Key;
  e.vk = vk;
  Inject(e);
}
void KeyUp(UINT vk) {
  vk = Specific(vk);
  {
    std::lock_guard<std::recursive_mutex> g(I().lock);
    SetKey(I().async, vk, false);
  }
  Raw e{};
  e.kind = Raw::Key;
  e.vk = vk;
  e.up = true;
  Inject(e);
}
void PressKey(UINT vk) {
  KeyDown(vk);
  KeyUp(vk);
}
void PressWithCtrl(UINT vk) {
  KeyDown(VK_LCONTROL);
  PressKey(vk);
  KeyUp(VK_LCONTROL);
}
void PressWithShift(UINT vk) {
  KeyDown(VK_LSHIFT);
  PressKey(vk);
  KeyUp(VK_LSHIFT);
}
// Types each character as key presses, so 'A' is Shift down, A down, A up, Shift up.
void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    KeyOfChar k;
    if (FindKey(c, k)) {
      if (k.shift) KeyDown(VK_LSHIFT);
      PressKey(k.vk);
      if (k.shift) KeyUp(VK_LSHIFT);
      continue;
    }
    Raw e{};
    e.kind = Raw::Key;
    e.vk = VK_PACKET;
    e.ch = c;
    Inject(e);
    e.up = true;
    Inject(e);
  }
}

void SetSwapButtons(bool swapped) { SwapMouseButton(swapped); }

// lastTime, lastPt and trackFlags can stay, as they are not used while lastButton is -1 and
// tracking is null.
void ResetInput() {
  std::lock_guard<std::recursive_mutex> g(I().lock);
  auto& s = I();
  s.raw.clear();
  s.cursor = POINT{0, 0};
  std::memset(s.async, 0, sizeof s.async);
  std::memset(s.sync, 0, sizeof s.sync);
  s.swapped = false;
  s.lastButton = -1;
  s.lastClickWindow = nullptr;
  s.tracking = nullptr;
  s.cursorShape = nullptr;
  s.showCount = 0;
}

}  // namespace win32::testhooks
