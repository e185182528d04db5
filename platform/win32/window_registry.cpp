#include "platform/win32/window_registry.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/win32/display.h"
#include "platform/win32/errors.h"
#include "platform/win32/process.h"
#include "platform/win32/resources.h"
#include "platform/win32/testhooks/window_hooks.h"

namespace win32::windows {
namespace {

struct State {
  std::recursive_mutex lock;
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  std::map<HWND, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevel;
  uintptr_t nextHandle = 0x10010;
  HWND active = nullptr;
  HWND desktop = reinterpret_cast<HWND>(uintptr_t(0x10004));
};
State& S() {
  static State* s = new State;  // lives as long as the process
  return *s;
}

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
  for (auto& c : S().classes) {
    if (IS_INTRESOURCE(name) ? c->atom == LOWORD(name) : SameName(c->name, name)) return c;
  }
  return nullptr;
}

Window* Require(HWND h) {
  Window* w = Find(h);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

void Activate(HWND h) {
  State& s = S();
  s.active = h;
  // The root owner remembers its most recently active popup.
  Window* w = Find(h);
  HWND root = h;
  while (w && w->owner && Find(w->owner)) {
    root = w->owner;
    w = Find(root);
  }
  if (Window* r = Find(root)) r->lastActivePopup = h;
}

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
    pos = it == bandEnd ? bandBegin : it + 1;
  }
  v.insert(pos, h);
}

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

void Unlink(Window& w) {
  auto& sib = Siblings(w);
  sib.erase(std::remove(sib.begin(), sib.end(), w.handle), sib.end());
}

void DestroyTree(HWND h) {
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(h);
    if (!w || w->destroying) return;
    w->destroying = true;
  }
  Send(h, WM_DESTROY, 0, 0);
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (Window* w = Find(h)) children = w->children;
  }
  for (HWND c : children) DestroyTree(c);
  Send(h, WM_NCDESTROY, 0, 0);
  std::lock_guard<std::recursive_mutex> g(Lock());
  State& s = S();
  auto it = s.windows.find(h);
  if (it == s.windows.end()) return;
  Window& w = *it->second;
  Unlink(w);
  if (s.active == h) s.active = (w.owner && Find(w.owner)) ? w.owner : nullptr;
  s.windows.erase(it);
}

}  // namespace

std::recursive_mutex& Lock() { return S().lock; }

ATOM RegisterBuiltinClass(const WNDCLASSEXW& wc) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  ATOM atom = RegisterClassExW(&wc);
  if (atom)
    for (auto& c : S().classes)
      if (c->atom == atom) c->builtin = true;
  return atom;
}

Window* Find(HWND window) {
  auto it = S().windows.find(window);
  return it == S().windows.end() ? nullptr : it->second.get();
}

std::vector<HWND>& TopLevel() { return S().topLevel; }

std::vector<HWND>& Siblings(const Window& w) {
  if (w.parent)
    if (Window* p = Find(w.parent)) return p->children;
  return S().topLevel;
}

POINT ClientOrigin(const Window& w) {
  POINT p{w.rect.left, w.rect.top};
  const Window* cur = &w;
  while (cur->parent) {
    const Window* parent = Find(cur->parent);
    if (!parent) break;
    p.x += parent->rect.left;
    p.y += parent->rect.top;
    cur = parent;
  }
  return p;
}

}  // namespace win32::windows

using namespace win32::windows;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> g(Lock());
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
  return c->atom;
}

int GetClassNameW(HWND window, LPWSTR className, int maxCount) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w || !className || maxCount <= 0) return 0;
  int n = std::min<int>(int(w->cls->name.size()), maxCount - 1);
  std::wmemcpy(className, w->cls->name.data(), size_t(n));
  className[n] = 0;
  return n;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  HWND h;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto cls = FindClass(className);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (parent == GetDesktopWindow()) parent = nullptr;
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
    S().nextHandle += 4;
    w->handle = h;
    w->cls = cls;
    w->style = style;
    w->exStyle = exStyle;
    w->proc = cls->proc;
    w->instance = instance;
    w->extra.assign(size_t(cls->windowExtra), 0);
    w->processId = GetCurrentProcessId();
    w->threadId = GetCurrentThreadId();
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
      // The owner of a top-level window is always a top-level window.
      HWND owner = parent;
      while (owner && Find(owner) && Find(owner)->parent) owner = Find(owner)->parent;
      w->owner = owner;
      w->id = reinterpret_cast<LONG_PTR>(menu);
    }
    if (!(style & WS_CHILD) && x == CW_USEDEFAULT) x = y = 0;
    if (!(style & WS_CHILD) && width == CW_USEDEFAULT) {
      width = 640;
      height = 480;
    }
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    bool child = w->parent != nullptr;
    S().windows[h] = std::move(w);
    if (child) p->children.push_back(h);  // a new child goes below its siblings
    else PlaceTopLevel(h, HWND_TOP);
  }
  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
  if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(h);
  if (w && !w->parent && (w->style & WS_VISIBLE) && !(w->exStyle & WS_EX_NOACTIVATE)) Activate(h);
  return w ? h : nullptr;
}

BOOL DestroyWindow(HWND window) {
  std::vector<HWND> owned;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!Require(window)) return FALSE;
    for (HWND t : TopLevel())
      if (Window* o = Find(t); o && o->owner == window) owned.push_back(t);
  }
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
  for (; w; w = w->parent ? Find(w->parent) : nullptr)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsWindowEnabled(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Require(window);
    if (!w) return FALSE;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable) w->style &= ~DWORD(WS_DISABLED);
    else w->style |= WS_DISABLED;
  }
  if (wasDisabled != !enable) Send(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) return FALSE;
  bool was = (w->style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) {
    w->style &= ~DWORD(WS_VISIBLE);
    if (S().active == window) S().active = w->owner;
    return was;
  }
  w->style |= WS_VISIBLE;
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE)
    w->style |= WS_MINIMIZE;
  else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
    w->style &= ~DWORD(WS_MINIMIZE | WS_MAXIMIZE);
  else if (command == SW_SHOWMAXIMIZED)
    w->style |= WS_MAXIMIZE;
  bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
                  command != SW_MINIMIZE && !(w->exStyle & WS_EX_NOACTIVATE);
  if (activate && !w->parent) {
    PlaceTopLevel(window, HWND_TOP);
    Activate(window);
  }
  return was;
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
  Unlink(*w);
  w->parent = newParent;
  if (p) {
    w->style |= WS_CHILD;
    w->style &= ~DWORD(WS_POPUP);
    w->owner = nullptr;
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
  for (HWND c : d->children)
    if (Window* w = Find(c); w && int(w->id) == id) return c;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

namespace {
BOOL EnumList(std::vector<HWND> list, WNDENUMPROC proc, LPARAM param) {
  if (!proc) return FALSE;
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!proc(h, param)) return FALSE;
  }
  return TRUE;
}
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

HWND GetActiveWindow() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return Find(S().active) ? S().active : nullptr;
}

HWND SetActiveWindow(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  HWND old = GetActiveWindow();
  Window* w = Require(window);
  if (!w) return nullptr;
  HWND root = GetAncestor(window, GA_ROOT);
  PlaceTopLevel(root, HWND_TOP);
  Activate(root);
  return old;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  SetActiveWindow(window);
  return TRUE;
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
  if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->extra.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);  // 1413 on the system; the caller's mistake either way
    return 0;
  }
  LONG_PTR v;
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtrW(window, index);
  switch (index) {
    case GWL_STYLE: w->style = DWORD(value); return old;
    case GWL_EXSTYLE: w->exStyle = DWORD(value); return old;
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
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
  text[0] = 0;
  return int(SendMessageW(window, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(text)));
}
int GetWindowTextLengthW(HWND window) { return int(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)); }
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  if (!IsWindow(window)) return FALSE;
  return BOOL(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Require(window);
  if (!w) return FALSE;
  if (!(flags & SWP_NOMOVE)) {
    LONG width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    w->rect = RECT{x, y, x + width, y + height};
  }
  if (!(flags & SWP_NOSIZE)) {
    w->rect.right = w->rect.left + std::max(0, cx);
    w->rect.bottom = w->rect.top + std::max(0, cy);
  }
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~DWORD(WS_VISIBLE);
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~DWORD(WS_EX_TOPMOST);
    if (w->parent) {
      auto& sib = Siblings(*w);
      sib.erase(std::remove(sib.begin(), sib.end(), window), sib.end());
      auto pos = sib.begin();
      if (insertAfter == HWND_BOTTOM) pos = sib.end();
      else if (auto it = std::find(sib.begin(), sib.end(), insertAfter); it != sib.end()) pos = it + 1;
      sib.insert(pos, window);
    } else {
      PlaceTopLevel(window, insertAfter);
    }
  }
  if (!(flags & SWP_NOACTIVATE) && !w->parent && (w->style & WS_VISIBLE) && !(flags & SWP_HIDEWINDOW) &&
      !(flags & SWP_NOZORDER))
    Activate(window);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (!rect) return FALSE;
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (window == GetDesktopWindow()) {
    auto monitors = win32::display::Monitors();
    *rect = monitors.empty() ? RECT{0, 0, 1920, 1080} : monitors.front().area;
    return TRUE;
  }
  Window* w = Require(window);
  if (!w) return FALSE;
  POINT o = ClientOrigin(*w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (!rect) return FALSE;
  RECT r;
  if (!GetWindowRect(window, &r)) return FALSE;
  *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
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
    if (!Require(window)) return 0;
  }
  return Send(window, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      std::lock_guard<std::recursive_mutex> g(Lock());
      if (Window* w = Find(window); w && cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Find(window);
      if (!w) return FALSE;
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      w->text = text ? text : L"";
      return TRUE;
    }
    case WM_GETTEXT: {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Find(window);
      auto* out = reinterpret_cast<LPWSTR>(lParam);
      if (!w || !out || wParam == 0) return 0;
      size_t n = std::min(w->text.size(), size_t(wParam) - 1);
      std::wmemcpy(out, w->text.data(), n);
      out[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Find(window);
      return w ? LRESULT(w->text.size()) : 0;
    }
    case WM_CLOSE: DestroyWindow(window); return 0;
    default: return 0;
  }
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
  auto& classes = S().classes;
  classes.erase(std::remove_if(classes.begin(), classes.end(), [](auto& c) { return !c->builtin; }), classes.end());
  S().active = nullptr;
}
}  // namespace win32::testhooks
