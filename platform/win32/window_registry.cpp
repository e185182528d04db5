/*
 * Keeps the table of window classes and the tree of live windows in one process-wide state, and
 * runs creation, destruction, lookup and enumeration over it. Creating a window copies the
 * procedure out of its class record, links the handle into the parent's child list or the
 * top-level list, and then sends the creation messages. One recursive lock guards the lists, and
 * methods here let go of their own hold on it before they call a window procedure. A handler may
 * therefore destroy windows, so code that resumes after a send looks the handle up again instead
 * of keeping a pointer.
 */
#include "platform/win32/window_registry.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/win32/display.h"
#include "platform/win32/errors.h"
#include "platform/win32/process.h"
#include "platform/win32/resources.h"
#include "platform/win32/testhooks/window_hooks.h"
#include "platform/win32/wm_internal.h"

#include <cairo.h>

namespace win32::windows {
namespace {

struct State {
  // Recursive because locked methods call each other: SetWindowLongPtrW, for one, calls
  // GetWindowLongPtrW while it holds the lock.
  std::recursive_mutex lock;
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  bool systemClasses = false;
  // Windows are held by pointer, so a Window keeps its address when other windows are added or
  // removed. It goes away only when its own entry is dropped.
  std::map<HWND, std::unique_ptr<Window>> windows;
  // Front is the top of the stacking order, with the topmost windows ahead of the ordinary ones.
  // Child lists run the same way.
  std::vector<HWND> topLevel;
  uintptr_t nextHandle = 0x10010;
  // A bare handle value with no entry in the windows map. Find returns null for it, which is why
  // many methods test for the desktop before they look a window up.
  HWND desktop = reinterpret_cast<HWND>(uintptr_t(0x10004));
};
State& S() {
  static State* s = new State;  // lives as long as the process
  return *s;
}

// Only the letters a to z are folded, so "BUTTON" matches "Button", while other characters must be
// identical. A null name matches nothing.
bool SameName(const std::wstring& a, LPCWSTR b) {
  if (!b) return false;
  size_t n = std::wcslen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'a' && x <= L'z') x = wchar_t(x - 32);
    if (y >= L'a' && y <= L'z') y = wchar_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::shared_ptr<WindowClass> FindClass(LPCWSTR name) {
  if (!S().systemClasses) {
    // Set before the call, since registering the standard classes can come back into FindClass and
    // would otherwise start over without end.
    S().systemClasses = true;
    RegisterStandardClasses();
  }
  for (auto& c : S().classes) {
    // A name that is really an integer is compared as an atom; a true string is compared by text.
    // Classes registered by atom store an empty name and are found only through the first branch.
    if (IS_INTRESOURCE(name) ? c->atom == LOWORD(name) : SameName(c->name, name)) return c;
  }
  return nullptr;
}

Window* Require(HWND h) {
  Window* w = Find(h);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Finds the list through w.parent, so it has to run before the parent is changed and before the
// window leaves the map.
void Unlink(Window& w) {
  auto& sib = Siblings(w);
  sib.erase(std::remove(sib.begin(), sib.end(), w.handle), sib.end());
}

// Tears down a window and what is below it. For a parent P with a child C the order is WM_DESTROY
// to P, WM_DESTROY and WM_NCDESTROY to C, then WM_NCDESTROY to P. The window stays findable
// through all of these messages and is unlinked only at the end.
void DestroyTree(HWND h) {
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(h);
    // The flag stops a second teardown when a handler destroys the same window again from inside
    // WM_DESTROY.
    if (!w || w->destroying) return;
    w->destroying = true;
  }
  Send(h, WM_DESTROY, 0, 0);
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    // Copied only after WM_DESTROY, because the handler may have added or removed children. The
    // copy also keeps the loop valid while each child unlinks itself from the real list.
    if (Window* w = Find(h)) children = w->children;
  }
  for (HWND c : children) DestroyTree(c);
  Send(h, WM_NCDESTROY, 0, 0);
  // Queued messages, timers, input state and the clipboard refer to the window by handle, so they
  // are cleared before the entry goes.
  RemoveWindowMessages(h);
  KillWindowTimers(h);
  InputWindowGone(h);
  ClipboardWindowGone(h);
  std::unique_ptr<Window> gone;  // destroyed after the lock is let go: control state may call out
  std::lock_guard<std::recursive_mutex> g(Lock());
  State& s = S();
  auto it = s.windows.find(h);
  if (it == s.windows.end()) return;
  Unlink(*it->second);
  gone = std::move(it->second);
  s.windows.erase(it);
}

void NotifyParent(HWND child, UINT event) {
  HWND parent = nullptr;
  WPARAM wp = 0;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(child);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    parent = w->parent;
    // Built once from the original child, so each ancestor is told of the same window and id: the
    // event in the low word, the id cut to 16 bits in the high word.
    wp = MAKEWPARAM(event, WORD(w->id));
  }
  // Each ancestor hears of it until one that does not want to.
  while (parent) {
    Send(parent, WM_PARENTNOTIFY, wp, reinterpret_cast<LPARAM>(child));
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* p = Find(parent);
    if (!p || !p->parent || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
    parent = p->parent;
  }
}

}  // namespace

// The window owns its update region, backing surface and window region, and they are released here
// when its map entry is dropped.
Window::~Window() {
  if (update) cairo_region_destroy(update);
  if (backing) cairo_surface_destroy(backing);
  if (region) DeleteObject(region);
}

std::recursive_mutex& Lock() { return S().lock; }

// Does not take the lock itself. The pointer is good only while the caller holds the lock, since
// another thread could otherwise destroy the window; keep the handle across a send, not the
// pointer.
Window* Find(HWND window) {
  auto it = S().windows.find(window);
  return it == S().windows.end() ? nullptr : it->second.get();
}

std::vector<HWND>& TopLevel() { return S().topLevel; }

// Returns the live list, not a copy, so edits through it change the stacking order. A window whose
// parent can no longer be found is treated as top-level.
std::vector<HWND>& Siblings(const Window& w) {
  if (w.parent)
    if (Window* p = Find(w.parent)) return p->children;
  return S().topLevel;
}

// A child's rect is relative to its parent's client area, so this and ClientOrigin call each other
// up the tree. With a parent at (100, 50) whose client area starts at (8, 30), a child at (10, 20)
// lies at (118, 100) on the screen.
POINT WindowOrigin(const Window& w) {
  if (!w.parent) return POINT{w.rect.left, w.rect.top};
  const Window* p = Find(w.parent);
  POINT o = p ? ClientOrigin(*p) : POINT{0, 0};
  return POINT{o.x + w.rect.left, o.y + w.rect.top};
}

POINT ClientOrigin(const Window& w) {
  POINT o = WindowOrigin(w);
  return POINT{o.x + w.client.left, o.y + w.client.top};
}

Window* Root(Window& w) {
  Window* cur = &w;
  while (cur->parent) {
    Window* p = Find(cur->parent);
    if (!p) break;
    cur = p;
  }
  return cur;
}

// Fetches the procedure under the lock and calls it after the lock is released, so that a handler
// can take its time or wait on another thread. An unknown window yields 0 without setting an
// error, and a window with no procedure gets the default handling.
LRESULT Send(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(h);
    if (!w) return 0;
    proc = w->proc;
  }
  return proc ? proc(h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

// Moves the window within the band its WS_EX_TOPMOST flag puts it in, so that flag has to be set
// before the call. With T1 and T2 topmost and the order T1, T2, A, B, placing B at HWND_TOP gives
// T1, T2, B, A.
void PlaceTopLevel(HWND h, HWND after) {
  auto& v = S().topLevel;
  v.erase(std::remove(v.begin(), v.end(), h), v.end());
  Window* w = Find(h);
  bool topmost = w && (w->exStyle & WS_EX_TOPMOST);
  auto isTopmost = [](HWND x) {
    Window* o = Find(x);
    return o && (o->exStyle & WS_EX_TOPMOST);
  };
  // The band of topmost windows comes first.
  auto bandBegin = topmost ? v.begin() : std::find_if_not(v.begin(), v.end(), isTopmost);
  auto bandEnd = topmost ? std::find_if_not(v.begin(), v.end(), isTopmost) : v.end();
  auto pos = bandBegin;
  if (after == HWND_BOTTOM) {
    pos = bandEnd;
  } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
    auto it = std::find(bandBegin, bandEnd, after);
    // A reference window outside this band cannot be honoured without mixing the bands, so the
    // window goes to the front of its own band instead.
    pos = it == bandEnd ? bandBegin : it + 1;
  }
  v.insert(pos, h);
}

void NoteActivated(HWND h) {
  // The root owner remembers its most recently active popup.
  Window* w = Find(h);
  HWND root = h;
  // The walk ends at the first window without a live owner, so a dialog opened from another dialog
  // is noted on the main window. GetLastActivePopup reads the value back.
  while (w && w->owner && Find(w->owner)) {
    root = w->owner;
    w = Find(root);
  }
  if (Window* r = Find(root)) r->lastActivePopup = h;
}

// Adds a class without checking for a duplicate name. The caller may demand a fixed atom; with 0
// the next free number is taken.
ATOM RegisterSystemClass(const WNDCLASSEXW& wc, ATOM atom) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto c = std::make_shared<WindowClass>();
  c->name = wc.lpszClassName && !IS_INTRESOURCE(wc.lpszClassName) ? wc.lpszClassName : L"";
  c->style = wc.style | CS_GLOBALCLASS;
  c->proc = wc.lpfnWndProc;
  c->classExtra = wc.cbClsExtra;
  c->windowExtra = std::max(0, wc.cbWndExtra);
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  c->atom = atom ? atom : S().nextAtom++;
  c->builtin = true;
  S().classes.push_back(c);
  return c->atom;
}

void RecalcClient(HWND h) {
  RECT r;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(h);
    if (!w) return;
    r = w->rect;
  }
  NCCALCSIZE_PARAMS p{};
  // With FALSE as wParam the message carries a single RECT, which goes in as the window rectangle
  // and comes back as the client rectangle in the same coordinates.
  p.rgrc[0] = r;
  Send(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (Window* w = Find(h)) {
    RECT c = p.rgrc[0];
    // A window smaller than its frame would give a negative client size; it is held at zero
    // instead.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    // Stored relative to the window's own corner, so moving the window leaves it valid. A window
    // at (100, 50) whose client area comes back starting at (108, 80) stores left 8 and top 30.
    w->client = RECT{c.left - r.left, c.top - r.top, c.right - r.left, c.bottom - r.top};
  }
}

// Registers through the public path, duplicate check included, and then marks the new class as
// built in so that ResetWindows keeps it.
ATOM RegisterBuiltinClass(const WNDCLASSEXW& wc) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  ATOM atom = RegisterClassExW(&wc);
  if (atom)
    for (auto& c : S().classes)
      if (c->atom == atom) c->builtin = true;
  return atom;
}

}  // namespace win32::windows

using namespace win32::windows;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> g(Lock());
  // The lookup also loads the standard classes on first use, so a program's class is refused when
  // it reuses one of their names in any ASCII case.
  if (!IS_INTRESOURCE(wc->lpszClassName) && FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = IS_INTRESOURCE(wc->lpszClassName) ? std::wstring() : wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->classExtra = wc->cbClsExtra;
  c->windowExtra = std::max(0, wc->cbWndExtra);
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->smallIcon = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
  c->atom = S().nextAtom++;
  S().classes.push_back(c);
  return c->atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) return 0;
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance,
                 wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto c = FindClass(className);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Windows hold a shared reference to their class, so removing it would leave them with a class
  // that no lookup finds.
  for (auto& [h, w] : S().windows)
    if (w->cls == c) {
      SetLastError(1412);  // the class still has windows
      return FALSE;
    }
  auto& v = S().classes;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto c = FindClass(className);
  if (!c || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *wc = WNDCLASSEXW{sizeof(WNDCLASSEXW), c->style, c->proc, c->classExtra, c->windowExtra, c->instance,
                    c->icon, c->cursor, c->background, nullptr, className, c->smallIcon};
  // The atom serves as the TRUE result.
  return c->atom;
}

int GetClassNameW(HWND window, LPWSTR className, int maxCount) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w || !className || maxCount <= 0) return 0;
  // One place is kept for the terminator: "Button" with a maxCount of 4 gives "But" and returns 3.
  int n = std::min<int>(int(w->cls->name.size()), maxCount - 1);
  std::wmemcpy(className, w->cls->name.data(), size_t(n));
  className[n] = 0;
  return n;
}

// Links the window in first and sends the messages afterwards, so handlers can already use the
// handle. The order is WM_NCCREATE, the client area calculation, WM_CREATE, WM_SIZE, WM_MOVE, the
// note to the parent and last the showing. Null comes back on failure and also when a handler
// destroyed the window on the way.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  HWND h;
  bool child;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto cls = FindClass(className);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (parent == GetDesktopWindow() || parent == HWND_MESSAGE) parent = nullptr;
    Window* p = parent ? Find(parent) : nullptr;
    if (parent && !p) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if ((style & WS_CHILD) && !p) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    auto w = std::make_unique<Window>();
    h = reinterpret_cast<HWND>(S().nextHandle);
    // Moving on for each window keeps a stale handle from naming the next window created: 0x10010
    // is followed by 0x10014.
    S().nextHandle += 4;
    w->handle = h;
    w->cls = cls;
    w->style = style & ~DWORD(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);  // shown below, as the style asks
    w->exStyle = exStyle;
    if ((style & (WS_CHILD | WS_POPUP)) == 0) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;  // overlapped windows
    if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_THICKFRAME) && !(style & WS_CHILD)))
      w->exStyle |= WS_EX_WINDOWEDGE;
    w->proc = cls->proc;
    w->instance = instance;
    w->extra.assign(size_t(cls->windowExtra), 0);
    w->processId = GetCurrentProcessId();
    w->threadId = GetCurrentThreadId();
    // The menu argument doubles as the control id for child windows. A top-level window gets the
    // same value here, so GetDlgCtrlID checks for a parent before it trusts the id.
    w->id = reinterpret_cast<LONG_PTR>(menu);
    if (style & WS_CHILD) {
      w->parent = parent;
    } else {
      // The owner of a top-level window is always a top-level window.
      HWND owner = parent;
      while (owner && Find(owner) && Find(owner)->parent) owner = Find(owner)->parent;
      w->owner = owner;
      w->menu = menu;
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    // A default width makes the height argument irrelevant: 640 by 480 for a top-level window,
    // empty for a child.
    if (width == CW_USEDEFAULT) {
      width = (style & WS_CHILD) ? 0 : 640;
      height = (style & WS_CHILD) ? 0 : 480;
    }
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->normal = w->rect;
    w->update = cairo_region_create();
    // Read before the move on the next line, after which w is null. p stays usable because the map
    // holds windows by pointer.
    child = w->parent != nullptr;
    S().windows[h] = std::move(w);
    if (child) p->children.push_back(h);  // a new child goes below its siblings
    else PlaceTopLevel(h, HWND_TOP);
  }
  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
  if (!child) {
    MINMAXINFO mm{};
    mm.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    mm.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mm.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN) + 16, GetSystemMetrics(SM_CYVIRTUALSCREEN) + 16};
    Send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  }
  if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // Only WM_NCDESTROY follows a refused WM_NCCREATE.
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      // Marked first, so a DestroyWindow call from the WM_NCDESTROY handler returns at once and
      // does not run a second teardown.
      if (Window* w = Find(h)) w->destroying = true;
    }
    Send(h, WM_NCDESTROY, 0, 0);
    // Declared ahead of the guard so that it is destroyed after the lock is released.
    std::unique_ptr<Window> gone;
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (auto it = S().windows.find(h); it != S().windows.end()) {
      Unlink(*it->second);
      gone = std::move(it->second);
      S().windows.erase(it);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RecalcClient(h);
  // By now the window counts as created, so a refusal takes the full DestroyWindow path with both
  // destroy messages.
  if (Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RECT client;
  POINT origin;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(h);
    // The WM_CREATE handler may have destroyed the window and still returned success.
    if (!w) return nullptr;
    w->created = true;
    client = w->client;
    origin = POINT{w->rect.left + client.left, w->rect.top + client.top};
  }
  Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  Send(h, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (child) NotifyParent(h, WM_CREATE);
  if (!IsWindow(h)) return nullptr;
  if (style & WS_VISIBLE) {
    // The show bits were stripped from the stored style, so ShowWindow makes the real change of
    // state. Maximized wins when both bits are given.
    int cmd = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
    if (exStyle & WS_EX_NOACTIVATE) cmd = SW_SHOWNOACTIVATE;
    ShowWindow(h, cmd);
  }
  return IsWindow(h) ? h : nullptr;
}

// Tells the parent, hides the window, moves input away, destroys the owned windows and only then
// tears down the tree. A call on a window already being destroyed reports success and does
// nothing.
BOOL DestroyWindow(HWND window) {
  std::vector<HWND> owned;
  bool visible;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Require(window);
    if (!w) return FALSE;
    if (w->destroying) return TRUE;
    visible = (w->style & WS_VISIBLE) != 0;
    // Collects direct owners' windows only; each of them gathers its own when its turn comes.
    // Handles are kept because the list changes as windows go.
    for (HWND t : TopLevel())
      if (Window* o = Find(t); o && o->owner == window) owned.push_back(t);
  }
  NotifyParent(window, WM_DESTROY);
  if (visible && IsWindow(window))
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  LeavingWindow(window, true);
  for (HWND o : owned) DestroyWindow(o);
  DestroyTree(window);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return window && (window == GetDesktopWindow() || Find(window));
}

BOOL IsWindowVisible(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return window == GetDesktopWindow();
  // One hidden ancestor is enough to make the window count as hidden, whatever its own style says.
  for (; w; w = w->parent ? Find(w->parent) : nullptr)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsWindowEnabled(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

HWND GetParent(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) return nullptr;
  // The style bits decide, not the links: a child reports its parent, a popup its owner, and an
  // overlapped window null even if it has an owner.
  if (w->style & WS_CHILD) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND SetParent(HWND window, HWND newParent) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) return nullptr;
  if (newParent == GetDesktopWindow()) newParent = nullptr;
  Window* p = newParent ? Require(newParent) : nullptr;
  if (newParent && !p) return nullptr;
  HWND old = w->parent ? w->parent : GetDesktopWindow();
  // Must come before the parent changes, or the handle would be searched for in the new list and
  // left behind in the old one.
  Unlink(*w);
  w->parent = newParent;
  if (p) {
    w->style |= WS_CHILD;
    w->style &= ~DWORD(WS_POPUP);
    w->owner = nullptr;
    // A reparented child goes on top of its new siblings, unlike a newly created one, which goes
    // to the bottom.
    p->children.insert(p->children.begin(), window);
  } else {
    w->style &= ~DWORD(WS_CHILD);
    PlaceTopLevel(window, HWND_TOP);
  }
  return old;
}

HWND GetWindow(HWND window, UINT command) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (window == GetDesktopWindow() && command == GW_CHILD) return TopLevel().empty() ? nullptr : TopLevel().front();
  Window* w = Require(window);
  if (!w) return nullptr;
  // Next means one step down the stacking order and previous one step up; both give null at the
  // ends of the list.
  auto& sib = Siblings(*w);
  auto it = std::find(sib.begin(), sib.end(), window);
  switch (command) {
    case GW_HWNDFIRST: return sib.empty() ? nullptr : sib.front();
    case GW_HWNDLAST: return sib.empty() ? nullptr : sib.back();
    case GW_HWNDNEXT: return (it == sib.end() || it + 1 == sib.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == sib.begin() || it == sib.end()) ? nullptr : *(it - 1);
    case GW_OWNER: return w->owner;
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front();
    case GW_ENABLEDPOPUP:
      for (HWND t : TopLevel())
        if (Window* o = Find(t); o && o->owner == window && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
          return t;
      return nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetAncestor(HWND window, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return nullptr;
  if (flags == GA_PARENT) return w->parent ? w->parent : GetDesktopWindow();
  while (w->parent && Find(w->parent)) w = Find(w->parent);
  if (flags == GA_ROOTOWNER)
    while (w->owner && Find(w->owner)) w = Find(w->owner);
  return w->handle;
}

HWND GetDesktopWindow() { return S().desktop; }

HWND GetTopWindow(HWND parent) {
  return GetWindow(parent ? parent : GetDesktopWindow(), GW_CHILD);
}

int GetDlgCtrlID(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  return w && w->parent ? int(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* d = Require(dialog);
  if (!d) return nullptr;
  // Looks at direct children only, and the one highest in the stacking order wins when an id
  // occurs twice.
  for (HWND c : d->children)
    if (Window* w = Find(c); w && int(w->id) == id) return c;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

namespace {
// Works on a copy of the list with no lock taken here, so the callback may create or destroy
// windows. Those already gone are skipped. FALSE from the callback ends the walk and is the
// result; an empty list gives TRUE.
BOOL EnumList(std::vector<HWND> list, WNDENUMPROC proc, LPARAM param) {
  if (!proc) return FALSE;
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!proc(h, param)) return FALSE;
  }
  return TRUE;
}
// Lists each child directly before its own descendants, top sibling first. The caller must hold
// the lock for the whole walk.
void Descendants(const Window& w, std::vector<HWND>& out) {
  for (HWND c : w.children) {
    out.push_back(c);
    if (Window* cw = Find(c)) Descendants(*cw, out);
  }
}
}  // namespace

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    list = TopLevel();
  }
  return EnumList(list, proc, param);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!parent || parent == GetDesktopWindow()) {
      for (HWND t : TopLevel()) {
        list.push_back(t);
        if (Window* w = Find(t)) Descendants(*w, list);
      }
    } else if (Window* w = Find(parent)) {
      Descendants(*w, list);
    }
  }
  return EnumList(list, proc, param);
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    for (HWND t : TopLevel())
      if (Window* w = Find(t); w && w->threadId == threadId) list.push_back(t);
  }
  return EnumList(list, proc, param);
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) {
    if (processId) *processId = 0;
    return 0;
  }
  if (processId) *processId = w->processId;
  return w->threadId;
}

HWND GetLastActivePopup(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) return nullptr;
  HWND p = w->lastActivePopup;
  // Only a live window owned, directly or not, by this one counts.
  for (Window* o = Find(p); o && o->owner; o = Find(o->owner))
    if (o->owner == window) return p;
  return window;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
  }
  // The negative test comes first because the cast would turn a negative index into a huge size.
  // With 16 extra bytes and an 8-byte LONG_PTR, offsets 0 to 8 are accepted.
  if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->extra.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);  // 1413 on the system; the caller's mistake either way
    return 0;
  }
  LONG_PTR v;
  // Copied bytewise because the offset need not be aligned for a LONG_PTR.
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    // Style changes are announced before and after.
    STYLESTRUCT ss{};
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Require(window);
      if (!w) return 0;
      ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
    }
    ss.styleNew = DWORD(value);
    // The handler receives a pointer to ss and may alter styleNew; whatever it leaves there is
    // what gets stored.
    Send(window, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Find(window);
      if (!w) return 0;
      if (index == GWL_STYLE) w->style = ss.styleNew;
      else w->exStyle = ss.styleNew;
    }
    Send(window, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
    return LONG_PTR(LONG(ss.styleOld));
  }
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtrW(window, index);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
      // Changes the owner of a top-level window. A child keeps its parent, since moving it between
      // lists is the work of SetParent.
      if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID: w->id = value; return old;
    case GWLP_USERDATA: w->userData = value; return old;
  }
  if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->extra.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

LONG GetWindowLongW(HWND window, int index) { return LONG(GetWindowLongPtrW(window, index)); }
LONG SetWindowLongW(HWND window, int index, LONG value) { return LONG(SetWindowLongPtrW(window, index, value)); }

int GetWindowTextW(HWND window, LPWSTR text, int maxCount) {
  if (!text || maxCount <= 0) return 0;
  // Leaves an empty string behind when the window does not exist or its handler writes nothing.
  text[0] = 0;
  return int(SendMessageW(window, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(text)));
}
int GetWindowTextLengthW(HWND window) { return int(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)); }
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  if (!IsWindow(window)) return FALSE;
  return BOOL(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (!rect) return FALSE;
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (window == GetDesktopWindow()) {
    // The desktop takes the area of the first monitor listed, or 1920 by 1080 when there is none.
    auto monitors = win32::display::Monitors();
    *rect = monitors.empty() ? RECT{0, 0, 1920, 1080} : monitors.front().area;
    return TRUE;
  }
  Window* w = Require(window);
  if (!w) return FALSE;
  POINT o = WindowOrigin(*w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (!rect) return FALSE;
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (window == GetDesktopWindow()) return GetWindowRect(window, rect);
  Window* w = Require(window);
  if (!w) return FALSE;
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w || !point) return FALSE;
  POINT o = ClientOrigin(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w || !point) return FALSE;
  POINT o = ClientOrigin(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  POINT a{0, 0}, b{0, 0};
  // Null and the desktop both stand for screen coordinates, whose origin is (0, 0).
  if (from && from != GetDesktopWindow()) {
    Window* w = Require(from);
    if (!w) return 0;
    a = ClientOrigin(*w);
  }
  if (to && to != GetDesktopWindow()) {
    Window* w = Require(to);
    if (!w) return 0;
    b = ClientOrigin(*w);
  }
  // From a client origin of (100, 50) to one of (30, 20), each point moves by (70, 30). The result
  // packs the shift as 70 in the low word and 30 in the high word, so 0 can mean either no shift
  // or a bad window.
  LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return int(MAKELONG(WORD(dx), WORD(dy)));
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    // Checked here so that the caller finds an error code set, which Send does not do for an
    // unknown window.
    if (!Require(window)) return 0;
  }
  return Send(window, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

namespace win32::testhooks {
void SetWindowProcessId(HWND window, DWORD processId) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (Window* w = Find(window)) w->processId = processId;
}
void ResetWindows() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  S().windows.clear();
  S().topLevel.clear();
  // The platform's own classes (standard controls, dialogs, the framework's) stay.
  auto& classes = S().classes;
  // These have to stay because systemClasses remains set, and FindClass would not register the
  // standard ones a second time.
  classes.erase(std::remove_if(classes.begin(), classes.end(), [](auto& c) { return !c->builtin; }), classes.end());
}
}  // namespace win32::testhooks
