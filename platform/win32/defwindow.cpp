// DefWindowProcW: what a window does with a message it leaves alone.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/win32/wm_internal.h"

using namespace win32::windows;

// Gives the default answer to messages: it keeps the window's text and redraw flag, draws frame
// and background, and turns raw input into higher-level messages. Many cases work by sending a
// further message to the same window or its parent, so that a window procedure can step in at each
// stage; Alt+F4 becomes WM_SYSCOMMAND, then WM_CLOSE, then DestroyWindow. Window records are read
// and changed under Lock(), and the code here lets go of it before sending a message, since the
// receiver may run any code.
void DrawNonClient(HWND window, HDC hdc);         // nonclient.cpp
LRESULT DefNcHitTest(HWND window, POINT screen);  // nonclient.cpp
void DefNcCalcSize(HWND window, RECT& r);         // nonclient.cpp

namespace {

// The class background is either a brush handle or a system colour number plus one: COLOR_WINDOW
// (5) is stored as 6. The added one keeps colour 0 apart from null, which means no background.
HBRUSH ClassBrush(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return nullptr;
  HBRUSH b = w->cls->background;
  auto v = reinterpret_cast<uintptr_t>(b);
  if (v && v <= OX_SYSCOLOR_COUNT) return GetSysColorBrush(int(v) - 1);  // COLOR_x + 1
  return b;
}

// Gives a parent only for WS_CHILD windows, so messages passed upwards stop at the top-level
// window.
HWND ParentOf(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  return w && (w->style & WS_CHILD) ? w->parent : nullptr;
}

// Draws a window and, on request, its children into a DC supplied by the caller. On entry the DC's
// origin stands for the window's corner if PRF_NONCLIENT is set, otherwise for the corner of the
// client area.
void Print(HWND window, HDC hdc, LPARAM flags) {
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(window)) return;
  RECT wr, cr;
  GetWindowRect(window, &wr);
  POINT co{0, 0};
  ClientToScreen(window, &co);
  GetClientRect(window, &cr);
  // The client area's place inside the window: a window at (100, 100) whose client area starts at
  // (104, 123) gives (4, 23).
  POINT offset{co.x - wr.left, co.y - wr.top};
  if (!(flags & PRF_NONCLIENT)) offset = POINT{0, 0};
  int saved = SaveDC(hdc);
  // Must come before the origin is moved and the clip narrowed, because the frame lies outside the
  // client area.
  if (flags & PRF_NONCLIENT) DrawNonClient(window, hdc);
  OffsetViewportOrgEx(hdc, offset.x, offset.y, nullptr);
  IntersectClipRect(hdc, 0, 0, cr.right, cr.bottom);
  if (flags & PRF_ERASEBKGND) SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  if (flags & PRF_CLIENT) SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), flags);
  if (flags & PRF_CHILDREN) {
    std::vector<HWND> kids;
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      // Works on a copy, so that the lock is free while the children draw and a change to the list
      // cannot upset the loop.
      if (Window* w = Find(window)) kids = w->children;
    }
    // Bottom of the Z order first, so that the top ones end up above.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (!(GetWindowLongW(*it, GWL_STYLE) & WS_VISIBLE)) continue;  // its own style: the parent may be hidden
      RECT r;
      GetWindowRect(*it, &r);
      int s = SaveDC(hdc);
      // The origin is already at the parent's client corner, so the child's offset is measured
      // from there: a child at (114, 143) with co at (104, 123) moves it by (10, 20).
      OffsetViewportOrgEx(hdc, r.left - co.x, r.top - co.y, nullptr);
      IntersectClipRect(hdc, 0, 0, r.right - r.left, r.bottom - r.top);
      // PRF_CHECKVISIBLE is dropped because IsWindowVisible also fails when an ancestor is hidden.
      // PRF_NONCLIENT is added because the origin is now the child's window corner; without it the
      // child would draw its client area there.
      SendMessageW(*it, WM_PRINT, reinterpret_cast<WPARAM>(hdc), (flags & ~LPARAM(PRF_CHECKVISIBLE)) | PRF_NONCLIENT);
      RestoreDC(hdc, s);
    }
  }
  RestoreDC(hdc, saved);
}

}  // namespace

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      std::lock_guard<std::recursive_mutex> g(Lock());
      // The name may be a resource number disguised as a pointer, which must not be read as a
      // string.
      if (Window* w = Find(window); w && cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) DefNcCalcSize(window, *r);  // both forms start with the rectangle to shrink
      return 0;
    }
    case WM_NCHITTEST: return DefNcHitTest(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: {
      HDC hdc = GetWindowDC(window);
      DrawNonClient(window, hdc);
      ReleaseDC(window, hdc);
      return 0;
    }
    case WM_NCACTIVATE: {
      std::lock_guard<std::recursive_mutex> g(Lock());
      // WS_CAPTION consists of two bits, one of them WS_BORDER, so a plain & test would also
      // accept a window with just a border. The frame is only marked here, not drawn.
      if (Window* w = Find(window); w && (w->style & WS_CAPTION) == WS_CAPTION) w->ncDirty = true;
      return TRUE;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = ClassBrush(window);
      // Returning 0 reports that the background was not erased.
      if (!b) return 0;
      RECT r;
      GetClientRect(window, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Draws nothing, but the pair validates the update region; otherwise WM_PAINT would keep
      // coming back.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINT: Print(window, reinterpret_cast<HDC>(wParam), lParam); return 0;
    case WM_SETTEXT: {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Find(window);
      if (!w) return FALSE;
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      w->text = text ? text : L"";
      if ((w->style & WS_CAPTION) == WS_CAPTION) w->ncDirty = true;
      return TRUE;
    }
    case WM_GETTEXT: {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Find(window);
      auto* out = reinterpret_cast<LPWSTR>(lParam);
      if (!w || !out || wParam == 0) return 0;
      // wParam counts the terminator: a buffer of 10 takes 9 characters of a 12-character text,
      // and 9 is returned.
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
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      DWORD style = GetWindowLongW(window, GWL_STYLE);
      if (wp && !(wp->flags & SWP_NOSIZE) && !(style & WS_CHILD) && (style & (WS_THICKFRAME | WS_CAPTION))) {
        // The defaults are filled in first, so a window answering WM_GETMINMAXINFO need change
        // only the limits it cares about.
        MINMAXINFO mm{};
        mm.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        mm.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mm.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN) + 16, GetSystemMetrics(SM_CYVIRTUALSCREEN) + 16};
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
        if (style & WS_THICKFRAME) {
          // std::clamp needs its low bound not to exceed the high one, so a maximum below the
          // minimum is raised to it: limits of 200 and 150 give a width of 200.
          wp->cx = std::clamp<int>(wp->cx, mm.ptMinTrackSize.x, std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x));
          wp->cy = std::clamp<int>(wp->cy, mm.ptMinTrackSize.y, std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y));
        }
      }
      return 0;
    }
    // WM_MOVE and WM_SIZE are produced here, so a procedure that keeps this message to itself does
    // not get them from this code.
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return 0;
      RECT c{};
      POINT o{};
      DWORD style = 0;
      {
        // Takes copies under the lock, because the WM_MOVE handler may destroy the window before
        // WM_SIZE is sent.
        std::lock_guard<std::recursive_mutex> g(Lock());
        Window* w = Find(window);
        if (!w) return 0;
        c = w->client;
        o = POINT{w->rect.left + c.left, w->rect.top + c.top};
        style = w->style;
      }
      if (!(wp->flags & SWP_NOCLIENTMOVE)) SendMessageW(window, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
      if (!(wp->flags & SWP_NOCLIENTSIZE)) {
        WPARAM kind = (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
        SendMessageW(window, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
      }
      return 0;
    }
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, and then it does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(window);
      return 0;
    case WM_MOUSEACTIVATE: {
      // The parent is asked first, and so on up the chain; MA_ACTIVATE is the answer only if no
      // ancestor gave a nonzero one.
      if (HWND p = ParentOf(window)) {
        LRESULT r = SendMessageW(p, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
      // Ancestors may set the cursor first. wParam still names the window under the mouse, so an
      // ancestor that ends up here returns FALSE below and leaves the choice to the child.
      if (HWND p = ParentOf(window))
        if (SendMessageW(p, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (reinterpret_cast<HWND>(wParam) != window) return FALSE;
      short hit = short(LOWORD(lParam));
      LPCWSTR id = nullptr;
      switch (hit) {
        case HTLEFT:
        case HTRIGHT: id = IDC_SIZEWE; break;
        case HTTOP:
        case HTBOTTOM: id = IDC_SIZENS; break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
        case HTCLIENT: {
          HCURSOR c;
          {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Window* w = Find(window);
            c = w ? w->cls->cursor : nullptr;
          }
          if (c) SetCursor(c);
          // Without a class cursor the current one stays, and FALSE says that nothing was set.
          return c ? TRUE : FALSE;
        }
        default: id = IDC_ARROW; break;
      }
      SetCursor(LoadCursorW(nullptr, id));
      return TRUE;
    }
    case WM_CANCELMODE:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_CONTEXTMENU carries screen coordinates. WM_NCRBUTTONUP already has them, so it passes
      // lParam on unchanged.
      ClientToScreen(window, &p);
      SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lParam);
      return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Goes up one parent at a time with wParam and lParam untouched, so a handler still sees the
      // original values.
      if (HWND p = ParentOf(window)) return SendMessageW(p, message, wParam, lParam);
      return 0;
    case WM_KEYUP:
      // A position of -1 marks a menu called from the keyboard, with no mouse point.
      if (wParam == VK_APPS) SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is down. The command is posted, so that the window is not
      // destroyed in the middle of handling the key.
      if (wParam == VK_F4 && (lParam & (1 << 29))) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))
        SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are reserved for the system and must be masked off: 0xF063 still counts
      // as SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageW(window, WM_CLOSE, 0, 0); break;
        case SC_MAXIMIZE: ShowWindow(window, SW_SHOWMAXIMIZED); break;
        case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // Scroll bars in the frame have their own mouse handling, so they are picked out before the
      // caption is considered.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) return ScrollBarNcMouse(window, message, wParam, lParam);
      if (message == WM_NCLBUTTONDBLCLK && wParam == HTCAPTION && (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZEBOX))
        SendMessageW(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_NCLBUTTONUP:
      // Closing waits for the button to be released over the close box; pressing it does nothing
      // yet.
      if (wParam == HTCLOSE) SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      auto hdc = reinterpret_cast<HDC>(wParam);
      // The background colour and the returned brush must come from the same bk, or text would
      // stand in boxes of a different colour from the area around it.
      int bk = (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW
               : message == WM_CTLCOLORSCROLLBAR                           ? COLOR_SCROLLBAR
                                                                           : COLOR_BTNFACE;
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(bk));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(bk));
    }
    case WM_SETREDRAW: {
      std::lock_guard<std::recursive_mutex> g(Lock());
      if (Window* w = Find(window)) w->redraw = wParam != 0;
      return 0;
    }
    case WM_GETFONT: {
      std::lock_guard<std::recursive_mutex> g(Lock());
      Window* w = Find(window);
      return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    default: return 0;
  }
}
