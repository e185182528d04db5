// The window part of the template library stand-in: CWindow (a handle with the
// usual calls), window traits, class registration, message maps and CWindowImpl
// with its final-message hook. The object behind a window is found through a table
// of handles (platform/atl/atlwin.cpp), not through generated code.
#pragma once

#include <cstdio>

#include "platform/win32/user.h"
#include "platform/win32/wingdi.h"

namespace ATL {

namespace detail {
// handle -> object of its CWindowImpl; the object being created on this thread.
void SetWindowObject(HWND window, void* object);
// Null for a handle without an entry. The pointer is untyped, so it must be cast back to the type
// it was stored as, which is the CWindowImplBaseT that made or subclassed the window.
void* WindowObject(HWND window);
void RemoveWindowObject(HWND window);
// Returned by reference so that Create can fill the slot and StartWindowProc can empty it. Each
// thread has its own, so windows created on two threads at once do not get each other's object.
void*& CreatingObject();
}  // namespace detail

// Lets Create take a pointer, a reference or nullptr for the rectangle. Only the address is kept,
// so the RECT must outlive the call; null makes Create use rcDefault.
struct _U_RECT {
  _U_RECT(LPRECT rect) : m_lpRect(rect) {}
  _U_RECT(RECT& rect) : m_lpRect(&rect) {}
  _U_RECT(std::nullptr_t) : m_lpRect(nullptr) {}
  LPRECT m_lpRect;
};
// CreateWindowExW takes a menu handle or a child's control id in the same parameter. An id is
// widened to pointer size first: id 69 becomes the handle value 69.
struct _U_MENUorID {
  _U_MENUorID(HMENU menu) : m_hMenu(menu) {}
  _U_MENUorID(UINT id) : m_hMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) {}
  HMENU m_hMenu;
};

// Holds a handle without owning it: there is no destructor that destroys the window, and copies
// refer to the same one.
class CWindow {
 public:
  static RECT rcDefault;
  HWND m_hWnd = nullptr;

  CWindow(HWND window = nullptr) : m_hWnd(window) {}
  // Replaces the handle only; the window held before stays as it is.
  CWindow& operator=(HWND window) {
    m_hWnd = window;
    return *this;
  }
  operator HWND() const { return m_hWnd; }
  void Attach(HWND window) { m_hWnd = window; }
  HWND Detach() {
    HWND h = m_hWnd;
    m_hWnd = nullptr;
    return h;
  }
  static LPCWSTR GetWndClassName() { return nullptr; }

  BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
  // The handle is cleared only on success, so after a failure the object still refers to its
  // window.
  BOOL DestroyWindow() {
    if (!::DestroyWindow(m_hWnd)) return FALSE;
    m_hWnd = nullptr;
    return TRUE;
  }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL GetClientRect(LPRECT rect) const { return ::GetClientRect(m_hWnd, rect); }
  BOOL GetWindowRect(LPRECT rect) const { return ::GetWindowRect(m_hWnd, rect); }
  BOOL ClientToScreen(LPPOINT point) const { return ::ClientToScreen(m_hWnd, point); }
  BOOL ScreenToClient(LPPOINT point) const { return ::ScreenToClient(m_hWnd, point); }
  BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
  }
  // SetWindowPos wants a size, so the right and bottom edges become width and height: {10, 20,
  // 110, 70} gives position 10, 20 and size 100 by 50. The rectangle must not be null.
  BOOL SetWindowPos(HWND after, LPCRECT r, UINT flags) {
    return ::SetWindowPos(m_hWnd, after, r->left, r->top, r->right - r->left, r->bottom - r->top, flags);
  }
  BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) { return ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
  BOOL MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
    return ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
  }
  BOOL Invalidate(BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, nullptr, erase); }
  BOOL InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, rect, erase); }
  BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, rect, region, flags);
  }
  // A context taken here or by GetWindowDC has to be given back through ReleaseDC.
  HDC GetDC() { return ::GetDC(m_hWnd); }
  HDC GetWindowDC() { return ::GetWindowDC(m_hWnd); }
  int ReleaseDC(HDC hdc) { return ::ReleaseDC(m_hWnd, hdc); }
  BOOL SetWindowTextW(LPCWSTR text) { return ::SetWindowTextW(m_hWnd, text); }
  // The limit counts characters including the terminating null, so a buffer for the whole text
  // needs GetWindowTextLengthW() + 1.
  int GetWindowTextW(LPWSTR text, int max) const { return ::GetWindowTextW(m_hWnd, text, max); }
  int GetWindowTextLengthW() const { return ::GetWindowTextLengthW(m_hWnd); }
  LRESULT SendMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
  }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  HWND SetCapture() { return ::SetCapture(m_hWnd); }
  HWND SetFocus() { return ::SetFocus(m_hWnd); }
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  // The window does not take ownership: the font must live as long as the window uses it, and the
  // caller deletes it.
  void SetFont(HFONT font, BOOL redraw = TRUE) {
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
  }
  // Null means that the window draws with the system font.
  HFONT GetFont() const { return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)); }
  DWORD GetStyle() const { return DWORD(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return DWORD(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
  // Bits are removed before others are added, so a bit named in both ends up set. With style
  // 0x50000000, remove 0x10000000 and add 0x00800000 give 0x40800000. FALSE means that the style
  // already was as asked, and then the flags are not applied either.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0) {
    DWORD s = GetStyle(), n = (s & ~remove) | add;
    if (s == n) return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, LONG(n));
    // The size, position and order stay as they are, so the zeros are ignored and only the
    // caller's flags act. SWP_FRAMECHANGED, for one, makes the window recompute its frame, which a
    // changed border style needs to show.
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
  }
  // Works as ModifyStyle does, on the extended style bits.
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0) {
    DWORD s = GetExStyle(), n = (s & ~remove) | add;
    if (s == n) return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, LONG(n));
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
  }
  // Once the call succeeds the system owns the region; the caller must neither use nor delete it
  // afterwards.
  int SetWindowRgn(HRGN region, BOOL redraw = FALSE) { return ::SetWindowRgn(m_hWnd, region, redraw); }
  // Centres over the given window, or over the work area of the screen when it is null.
  BOOL CenterWindow(HWND center = nullptr);
};

// Default styles for a window class. Zero stands for "use the default", and any other value
// replaces the default entirely instead of being merged with it: passing WS_CHILD alone to
// CControlWinTraits gives a child without WS_VISIBLE.
template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0>
class CWinTraits {
 public:
  static DWORD GetWndStyle(DWORD style) { return style == 0 ? t_dwStyle : style; }
  static DWORD GetWndExStyle(DWORD exStyle) { return exStyle == 0 ? t_dwExStyle : exStyle; }
};
using CControlWinTraits = CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0>;
using CFrameWinTraits =
    CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>;
using CNullTraits = CWinTraits<0, 0>;

class CMessageMap {
 public:
  // TRUE means the message is dealt with and result is its answer; FALSE sends it on to default
  // processing. The map id selects a section of the map, and windows dispatch their own messages
  // with 0.
  virtual BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD msgMapId) = 0;
};

// A window class registered on first use (again after it was unregistered).
struct CWndClassInfo {
  // Passed to RegisterClassExW as it stands, after Register has filled in a missing class name and
  // cursor.
  WNDCLASSEXW m_wc;
  LPCWSTR m_lpszOrigName;
  WNDPROC pWndProc;
  // Loaded by Register when m_wc has no cursor yet; m_bSystemCursor decides whether it comes from
  // the system or from the module in m_wc.
  LPCWSTR m_lpszCursorID;
  BOOL m_bSystemCursor;
  ATOM m_atom;
  // Storage for a generated class name. m_wc.lpszClassName then points into this array, so the
  // structure must stay where it is once registered.
  WCHAR m_szAutoName[48];
  // Also sets the caller's superProc to DefWindowProcW. Returns 0 when registration fails, which
  // Create turns into a null window.
  ATOM Register(WNDPROC* superProc);
};

class CWindowImplRoot : public CWindow, public CMessageMap {
 public:
  virtual ~CWindowImplRoot() = default;
  // Points to a local of the running WindowProc call, so it is valid only while a message is being
  // handled; otherwise null.
  const MSG* m_pCurrentMsg = nullptr;
};

template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot {
 public:
  // Where messages go that the map leaves unhandled: DefWindowProcW for a window of our own class,
  // the previous procedure for a subclassed one.
  WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;

  // An override must return the same procedure each time, since WindowProc compares it with the
  // installed one when the window goes away.
  virtual WNDPROC GetWindowProc() { return WindowProc; }
  // Called with the window's handle once its last message (WM_NCDESTROY) is through;
  // the object may delete itself here.
  virtual void OnFinalMessage(HWND) {}

  static DWORD GetWndStyle(DWORD style) { return TWinTraits::GetWndStyle(style); }
  static DWORD GetWndExStyle(DWORD exStyle) { return TWinTraits::GetWndExStyle(exStyle); }

  // The procedure the class is registered with. It sees a new window's first message, ties the
  // object from the creation slot to the handle, and puts GetWindowProc() in its own place, so
  // later messages go there directly.
  static LRESULT CALLBACK StartWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CWindowImplBaseT*>(detail::CreatingObject());
    // Emptied before the message is dispatched, so that a window created by its handler cannot be
    // tied to this object.
    detail::CreatingObject() = nullptr;
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    self->m_hWnd = window;
    // The entry must be there before WindowProc runs, as that finds the object only through the
    // table.
    detail::SetWindowObject(window, self);
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->GetWindowProc()));
    // The first message is passed on as well; otherwise the object's map would miss it.
    return self->GetWindowProc()(window, message, wParam, lParam);
  }

  // Finds the object, offers the message to its map and sends what is left to the superseded
  // procedure. A handle without an entry gets plain default processing.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CWindowImplBaseT*>(detail::WindowObject(window));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    // Time and cursor position are filled with zeros, so handlers cannot read them from
    // m_pCurrentMsg.
    MSG msg{window, message, wParam, lParam, 0, {0, 0}};
    // Handling one message often sends another to the same window. Saving the outer pointer lets
    // m_pCurrentMsg follow the innermost message and return to the outer one afterwards.
    const MSG* outer = self->m_pCurrentMsg;
    self->m_pCurrentMsg = &msg;
    LRESULT result = 0;
    BOOL handled = self->ProcessWindowMessage(window, message, wParam, lParam, result, 0);
    self->m_pCurrentMsg = outer;
    if (message == WM_NCDESTROY) {
      if (!handled) result = ::CallWindowProcW(self->m_pfnSuperWindowProc, window, message, wParam, lParam);
      // The last message: the object lets go of the window, then hears of it.
      if (::IsWindow(window) &&
          reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) == self->GetWindowProc())
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuperWindowProc));
      // The system may reuse the handle value later, so the entry must not outlive the window.
      detail::RemoveWindowObject(window);
      self->m_hWnd = nullptr;
      // The object may be gone after this call, so only the local result is used from here on. The
      // handle is passed along because m_hWnd is already null.
      self->OnFinalMessage(window);
      return result;
    }
    if (!handled) result = self->DefWindowProc(message, wParam, lParam);
    return result;
  }

  // Creates the window from a registered class atom. The object reaches StartWindowProc through
  // the thread's slot, which leaves param free for the caller's own creation data.
  HWND Create(HWND parent, _U_RECT rect, LPCWSTR name, DWORD style, DWORD exStyle, _U_MENUorID menu, ATOM atom,
              LPVOID param) {
    // A zero atom means the class could not be registered.
    if (!atom) return nullptr;
    RECT r = rect.m_lpRect ? *rect.m_lpRect : rcDefault;
    detail::CreatingObject() = this;
    HWND h = ::CreateWindowExW(exStyle, MAKEINTRESOURCEW(atom), name, style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, parent, menu.m_hMenu, nullptr, param);
    // Normally StartWindowProc has emptied the slot already. When creation fails before any
    // message arrives it has not, and a stale object would be tied to the next window of such a
    // class on this thread.
    detail::CreatingObject() = nullptr;
    return h;
  }

  // Takes over an existing window. Refused when this object already has a window, since the handle
  // and the saved procedure of the first would be lost.
  BOOL SubclassWindow(HWND window) {
    if (m_hWnd || !::IsWindow(window)) return FALSE;
    m_hWnd = window;
    // Entered before the procedure is swapped, so that the first message to reach WindowProc finds
    // its object.
    detail::SetWindowObject(window, this);
    m_pfnSuperWindowProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetWindowProc())));
    return TRUE;
  }
  // Gives the window its former procedure back and returns the handle; the window itself lives on.
  // Null when there is no window, and OnFinalMessage is not called.
  HWND UnsubclassWindow() {
    HWND h = m_hWnd;
    if (!h) return nullptr;
    ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
    detail::RemoveWindowObject(h);
    // Back to the initial value, so the object can be used for another window.
    m_pfnSuperWindowProc = ::DefWindowProcW;
    m_hWnd = nullptr;
    return h;
  }

  // Goes through CallWindowProcW because the saved procedure of a subclassed window may be a
  // special handle that cannot be called directly.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(m_pfnSuperWindowProc, m_hWnd, message, wParam, lParam);
  }
  // Repeats the message now being handled with its original parameters, so a handler can run
  // default processing first and then add to it. Answers 0 when no message is being handled.
  LRESULT DefWindowProc() {
    const MSG* m = m_pCurrentMsg;
    return m ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
  }
};

// The info is a local static, so all objects of the class share one registration. The background
// is a system colour index plus one, the form WNDCLASSEXW expects: COLOR_WINDOW, which is 5,
// becomes 6, and -1 becomes a null brush, so the background is not erased by default.
#define DECLARE_WND_CLASS_EX(WndClassName, style, bkgnd)                                                          \
  static ATL::CWndClassInfo& GetWndClassInfo() {                                                                  \
    static ATL::CWndClassInfo wc = {                                                                              \
        {sizeof(WNDCLASSEXW), UINT(style), StartWindowProc, 0, 0, nullptr, nullptr, nullptr,                      \
         reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>((bkgnd) + 1)), nullptr, WndClassName, nullptr},           \
        nullptr, nullptr, IDC_ARROW, TRUE, 0, L""};                                                               \
    return wc;                                                                                                    \
  }
// The style bits repaint the whole window when its width or height changes and let it receive
// double-click messages.
#define DECLARE_WND_CLASS(WndClassName) DECLARE_WND_CLASS_EX(WndClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)

// T is the derived class itself. Create calls its static functions through T, so a class that
// declares its own GetWndClassInfo or GetWndStyle replaces the ones here without virtual calls.
template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {
 public:
  using CWindowImplBaseT<TBase, TWinTraits>::StartWindowProc;
  // With no name given, Register generates one; each T has its own static info and therefore its
  // own window class.
  DECLARE_WND_CLASS(nullptr)

  HWND Create(HWND parent, _U_RECT rect = nullptr, LPCWSTR name = nullptr, DWORD style = 0, DWORD exStyle = 0,
              _U_MENUorID menu = 0U, LPVOID param = nullptr) {
    // Must come before creation: it also sets the default procedure that the window's first
    // messages may need.
    ATOM atom = T::GetWndClassInfo().Register(&this->m_pfnSuperWindowProc);
    style = T::GetWndStyle(style);
    exStyle = T::GetWndExStyle(exStyle);
    return CWindowImplBaseT<TBase, TWinTraits>::Create(parent, rect, name, style, exStyle, menu, atom, param);
  }
};

}  // namespace ATL

// Message maps: ProcessWindowMessage as a chain of tests; bHandled starts TRUE for
// each handler, which clears it to pass the message on.
#define BEGIN_MSG_MAP(theClass)                                                                                   \
 public:                                                                                                          \
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,                 \
                            DWORD dwMsgMapID = 0) override {                                                      \
    BOOL bHandled = TRUE;                                                                                         \
    (void)hWnd;                                                                                                   \
    (void)uMsg;                                                                                                   \
    (void)wParam;                                                                                                 \
    (void)lParam;                                                                                                 \
    (void)lResult;                                                                                                \
    (void)bHandled;                                                                                               \
    switch (dwMsgMapID) {                                                                                         \
      case 0:
// Closes the section before it and opens another, reached only when ProcessWindowMessage is called
// with this id.
#define ALT_MSG_MAP(msgMapID) \
  break;                      \
  case msgMapID:
// A handler that clears bHandled lets the search go on with the entries below, so the order of
// entries matters.
#define MESSAGE_HANDLER(msg, func)                          \
  if (uMsg == (msg)) {                                      \
    bHandled = TRUE;                                        \
    lResult = func(uMsg, wParam, lParam, bHandled);         \
    if (bHandled) return TRUE;                              \
  }
// Both ends of the range are included.
#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func)      \
  if (uMsg >= (msgFirst) && uMsg <= (msgLast)) {            \
    bHandled = TRUE;                                        \
    lResult = func(uMsg, wParam, lParam, bHandled);         \
    if (bHandled) return TRUE;                              \
  }
// WM_COMMAND packs two values into wParam: 0x00010045 means id 69 and code 1. The window handle is
// null when the command comes from a menu or an accelerator.
#define COMMAND_HANDLER(id, code, func)                                                             \
  if (uMsg == WM_COMMAND && (id) == LOWORD(wParam) && (code) == HIWORD(wParam)) {                   \
    bHandled = TRUE;                                                                                \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);       \
    if (bHandled) return TRUE;                                                                      \
  }
// Matches the id whatever the notification code, so one entry serves a menu item and a button with
// the same id.
#define COMMAND_ID_HANDLER(id, func)                                                                \
  if (uMsg == WM_COMMAND && (id) == LOWORD(wParam)) {                                               \
    bHandled = TRUE;                                                                                \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);       \
    if (bHandled) return TRUE;                                                                      \
  }
// Matches the code from whichever control sent it; the handler tells them apart by the id it
// receives.
#define COMMAND_CODE_HANDLER(code, func)                                                            \
  if (uMsg == WM_COMMAND && (code) == HIWORD(wParam)) {                                             \
    bHandled = TRUE;                                                                                \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);       \
    if (bHandled) return TRUE;                                                                      \
  }
// Many notification codes are negative constants while the header's field is unsigned, so the code
// is converted before comparing: NM_CLICK, -2, is compared as 0xFFFFFFFE.
#define NOTIFY_HANDLER(id, cd, func)                                                                         \
  if (uMsg == WM_NOTIFY && UINT_PTR(id) == reinterpret_cast<LPNMHDR>(lParam)->idFrom &&                      \
      UINT(cd) == reinterpret_cast<LPNMHDR>(lParam)->code) {                                                 \
    bHandled = TRUE;                                                                                         \
    lResult = func(int(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);                                \
    if (bHandled) return TRUE;                                                                               \
  }
// The same test without the sender's id, for notifications that several controls may send.
#define NOTIFY_CODE_HANDLER(cd, func)                                                                        \
  if (uMsg == WM_NOTIFY && UINT(cd) == reinterpret_cast<LPNMHDR>(lParam)->code) {                            \
    bHandled = TRUE;                                                                                         \
    lResult = func(int(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);                                \
    if (bHandled) return TRUE;                                                                               \
  }
// Calls the map of a base class by its qualified name, which avoids the virtual call that would
// come back to this map. It uses section 0 there. Entries above this one take precedence over the
// base class.
#define CHAIN_MSG_MAP(theChainClass)                                                         \
  {                                                                                          \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE; \
  }
// Offers the message to section 0 of another object's map, with the handle of this window and not
// one of that object.
#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                                  \
  {                                                                                           \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE; \
  }
// Expands to nothing, so a map that contains it treats reflected messages like others.
#define DEFAULT_REFLECTION_HANDLER()
// A message that no entry finished, or a map id without a section, ends in FALSE and so goes to
// default processing.
#define END_MSG_MAP() \
  break;              \
  default: break;     \
  }                   \
  return FALSE;       \
  }
