// Positions, sizes, showing and Z order: SetWindowPos and what is built on it.
// WM_MOVE and WM_SIZE come from DefWindowProcW's handling of WM_WINDOWPOSCHANGED.
#include <algorithm>

#include "platform/win32/display.h"
#include "platform/win32/monitor.h"
#include "platform/win32/wm_internal.h"

namespace win32::windows {
void PlaceTopLevel(HWND h, HWND after);  // window_registry.cpp
}

using namespace win32::windows;

namespace {

// Moves a child within its parent's list; the caller holds the lock. An insertAfter that is not a
// sibling, HWND_TOP among them, puts the window on top. With siblings A, B, C, placing C after A
// first leaves A, B and then gives A, C, B.
void PlaceChild(Window& w, HWND after) {
  auto& sib = Siblings(w);
  // Removing first keeps the handle in the list once, and the iterators below are taken afterwards
  // because erasing invalidates earlier ones.
  sib.erase(std::remove(sib.begin(), sib.end(), w.handle), sib.end());
  auto pos = sib.begin();
  if (after == HWND_BOTTOM) pos = sib.end();
  else if (auto it = std::find(sib.begin(), sib.end(), after); it != sib.end()) pos = it + 1;
  sib.insert(pos, w.handle);
}

}  // namespace

// Works in phases, taking the lock to read or change the window and releasing it around each
// message. Window procedures may destroy the window or call back in here, so the pointer is looked
// up again after each message instead of being kept.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS wp{window, insertAfter, x, y, cx, cy, flags};
  RECT oldRect, oldClient;
  bool wasVisible;
  HWND parent;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    oldRect = w->rect;
    oldClient = w->client;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    parent = w->parent;
    if (flags & SWP_NOMOVE) {
      wp.x = oldRect.left;
      wp.y = oldRect.top;
    }
    if (flags & SWP_NOSIZE) {
      wp.cx = oldRect.right - oldRect.left;
      wp.cy = oldRect.bottom - oldRect.top;
    }
    // Drops a show request for a visible window and a hide request for a hidden one, so the later
    // tests of these flags stand for a real change unless the WM_WINDOWPOSCHANGING handler sets
    // them again.
    if (wasVisible) wp.flags &= ~UINT(SWP_SHOWWINDOW);
    else wp.flags &= ~UINT(SWP_HIDEWINDOW);
  }
  // The procedure may edit wp through the pointer, which is why the code below reads wp and not
  // the original arguments.
  if (!(wp.flags & SWP_NOSENDCHANGING)) SendMessageW(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  // Negative sizes become zero: x 10 with cx -5 gives left and right both 10.
  RECT newRect{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
  bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
               (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return FALSE;
    w->rect = newRect;
    if (!(wp.flags & SWP_NOZORDER)) {
      if (wp.hwndInsertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
      if (wp.hwndInsertAfter == HWND_NOTOPMOST) w->exStyle &= ~DWORD(WS_EX_TOPMOST);
      if (w->parent) PlaceChild(*w, wp.hwndInsertAfter);
      else PlaceTopLevel(window, wp.hwndInsertAfter);
    }
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~DWORD(WS_VISIBLE);
  }
  if (sized || (wp.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = newRect;
    p.rgrc[1] = oldRect;
    // The old client area, shifted from window coordinates to those of the window rectangle, as
    // the other two entries are.
    p.rgrc[2] = RECT{oldRect.left + oldClient.left, oldRect.top + oldClient.top, oldRect.left + oldClient.right,
                     oldRect.top + oldClient.bottom};
    p.lppos = &wp;
    SendMessageW(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (Window* w = Find(window)) {
      // The procedure has replaced entry 0 with the new client area. It is clamped so it cannot be
      // inverted, then made relative to the window: 104,130 to 296,246 in a window at 100,100 is
      // stored as 4,30 to 196,146.
      RECT c = p.rgrc[0];
      if (c.right < c.left) c.right = c.left;
      if (c.bottom < c.top) c.bottom = c.top;
      w->client = RECT{c.left - newRect.left, c.top - newRect.top, c.right - newRect.left, c.bottom - newRect.top};
    }
  }
  bool visibleNow;
  RECT newClient;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return FALSE;
    visibleNow = (w->style & WS_VISIBLE) != 0;
    newClient = w->client;
    if (!w->parent) SizeBacking(*w);
  }
  if (!EqualRect(&newClient, &oldClient) || sized) {
    // The frame can change size while the client area keeps its own, and then WM_WINDOWPOSCHANGED
    // must still say that the client size is unchanged.
    if ((newClient.right - newClient.left) == (oldClient.right - oldClient.left) &&
        (newClient.bottom - newClient.top) == (oldClient.bottom - oldClient.top))
      wp.flags |= SWP_NOCLIENTSIZE;
  } else {
    wp.flags |= SWP_NOCLIENTSIZE;
  }
  if (!moved && newClient.left == oldClient.left && newClient.top == oldClient.top) wp.flags |= SWP_NOCLIENTMOVE;
  // What must be drawn again.
  if (!(wp.flags & SWP_NOREDRAW)) {
    if (wp.flags & SWP_SHOWWINDOW) {
      InvalidateAll(window, true, true, true);
    } else if (wp.flags & SWP_HIDEWINDOW) {
      if (parent) InvalidateParentRect(parent, oldRect);
    } else if (visibleNow && (sized || moved || (wp.flags & SWP_FRAMECHANGED))) {
      if (parent && moved) InvalidateParentRect(parent, oldRect);
      if (parent && sized) InvalidateParentRect(parent, oldRect);
      // A top-level window that merely moves keeps its pixels in its own backing surface and needs
      // no repaint. A child is drawn into its top-level window's surface, so a move does require
      // one.
      if (parent || sized || (wp.flags & SWP_FRAMECHANGED)) InvalidateAll(window, true, true, true);
    }
  }
  if (!parent && visibleNow && !(wp.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)))
    ActivateTopLevel(window, WA_ACTIVE);
  // Reports the rectangle that was really applied, with clamped sizes in place of the requested
  // ones.
  wp.x = newRect.left;
  wp.y = newRect.top;
  wp.cx = newRect.right - newRect.left;
  wp.cy = newRect.bottom - newRect.top;
  SendMessageW(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (wp.flags & SWP_HIDEWINDOW) LeavingWindow(window, false);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) { return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was visible before, not whether the call worked. Showing, hiding and
// resizing all go through SetWindowPos; this function chooses the flags and updates the maximised
// and minimised styles first.
BOOL ShowWindow(HWND window, int command) {
  bool was, child, maximized, minimized, noActivate;
  RECT normal;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    was = (w->style & WS_VISIBLE) != 0;
    child = w->parent != nullptr;
    maximized = (w->style & WS_MAXIMIZE) != 0;
    minimized = (w->style & WS_MINIMIZE) != 0;
    noActivate = (w->exStyle & WS_EX_NOACTIVATE) != 0;
    normal = w->normal;
  }
  if (command == SW_HIDE) {
    if (!was) return FALSE;
    SendMessageW(window, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
  bool activate = !child && !noActivate && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                  command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
  // Shown without activation, the window also keeps its place in the Z order, so the HWND_TOP
  // passed below has no effect.
  if (!activate) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  if (!was) SendMessageW(window, WM_SHOWWINDOW, TRUE, 0);
  RECT target{};
  bool resize = false;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return was;
    switch (command) {
      case SW_SHOWMAXIMIZED:
        // A window that is already maximised is left alone, otherwise its maximised rectangle
        // would overwrite the one to restore. For a child this command just shows it.
        if (!maximized && !child) {
          w->normal = w->rect;
          w->style = (w->style | WS_MAXIMIZE) & ~DWORD(WS_MINIMIZE);
          MONITORINFO mi{sizeof mi, {}, {}, 0};
          GetMonitorInfoW(MonitorFromWindow(window, 2 /* nearest */), &mi);
          RECT in = FrameInsets(w->style, w->exStyle, false);
          // Pushes the frame past the edges of the work area: with a work area of 0,0 to 1920,1040
          // and insets of 8 at the left, right and bottom, the target is -8,-8 to 1928,1048.
          target = RECT{mi.rcWork.left - in.left, mi.rcWork.top - in.left, mi.rcWork.right + in.right,
                        mi.rcWork.bottom + in.bottom};
          resize = true;
        }
        break;
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
      case SW_SHOWMINNOACTIVE:
        // Changes the style alone; the rectangle stays as it is, so restoring from this state
        // needs no target.
        w->style = (w->style | WS_MINIMIZE);
        break;
      case SW_RESTORE:
      case SW_SHOWNORMAL:
        if (maximized || minimized) {
          w->style &= ~DWORD(WS_MINIMIZE | WS_MAXIMIZE);
          if (maximized) {
            target = normal;
            resize = true;
          }
        }
        break;
      default: break;
    }
  }
  if (resize) {
    // The target holds real numbers now, so position and size must no longer be ignored.
    // SWP_FRAMECHANGED has the client area recalculated even if the size happens to be the same.
    flags &= ~UINT(SWP_NOMOVE | SWP_NOSIZE);
    flags |= SWP_FRAMECHANGED;
  }
  SetWindowPos(window, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top, flags);
  if (command == SW_MINIMIZE && ActiveWindow() == window) LeavingWindow(window, false);
  return was;
}

BOOL IsZoomed(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }
BOOL IsIconic(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }

BOOL AnimateWindow(HWND window, DWORD, DWORD flags) {
  if (!IsWindow(window)) return FALSE;
  // Instant: the end state at once.
  if (flags & AW_HIDE) ShowWindow(window, SW_HIDE);
  else ShowWindow(window, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
  // The result of ShowWindow is the earlier visibility, so it is not passed on as success.
  return TRUE;
}

// Goes from a wanted client rectangle to the window rectangle around it: 0,0 to 200,100 with
// insets of 4, 30, 4 and 4 becomes -4,-30 to 204,104. The left and top usually turn negative, so
// callers take width and height from the differences.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  RECT in = FrameInsets(style, exStyle, menu != FALSE);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
