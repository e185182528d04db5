// Scroll bars: the SCROLLBAR control (with its size-grip form) and the bars of
// WS_HSCROLL and WS_VSCROLL windows. A press on an arrow or the track tells the
// owner (WM_HSCROLL or WM_VSCROLL with SB_LINE* or SB_PAGE*, then SB_ENDSCROLL);
// dragging the thumb sends SB_THUMBTRACK and, at the release, SB_THUMBPOSITION.
#include "platform/win32/ctl_common.h"

using namespace win32::windows;

namespace {

// Any value but SB_HORZ yields the vertical bar, so a bar number from a caller must be checked
// first, as SetScrollInfo does. The pointer leads into the Window, so it is good only while Lock()
// is held.
ScrollState* Bar(Window& w, int bar) { return bar == SB_HORZ ? &w.hscroll : &w.vscroll; }

// The highest position that still shows a full last page: range 0..99 with page 10 gives 90. Pages
// 0 and 1 both give max itself.
int MaxPos(const ScrollState& s) { return s.max - std::max<int>(int(s.page) - 1, 0); }

// A bar's parts along its length: arrow, track before the thumb, thumb, track after, arrow.
struct Parts {
  // Pixels along the bar. thumbStart counts from the bar's own start, first arrow included.
  int length, arrow, thumbStart, thumbLength;
};
// Worked example: length 200, thickness 17, range 0..99, page 10, pos 45. The arrows take 17 each,
// the track is 166, the thumb 166 * 10 / 100 = 16, the span 90, so thumbStart is 17 + 45 * 150 /
// 90 = 92.
Parts Measure(const ScrollState& s, int length, int thickness) {
  // In a bar too short for two square arrows they share the length: at length 20 and thickness 17
  // each gets 10 and no track is left.
  Parts p{length, std::min(thickness, length / 2), 0, 0};
  int track = length - 2 * p.arrow;
  int range = s.max - s.min + 1;
  if (track <= 0 || range <= 0) return p;
  // The thumb's share of the track is the page's share of the range, but at least 8 pixels so that
  // it can be grabbed. Without a page it is as long as an arrow. The 64-bit product avoids
  // overflow with large ranges.
  p.thumbLength = s.page ? std::max(8, int((long long)track * s.page / range)) : p.arrow;
  p.thumbLength = std::min(p.thumbLength, track);
  int span = MaxPos(s) - s.min;
  // During a drag the thumb follows trackPos, since pos changes only when the owner sets it.
  int pos = s.tracking ? s.trackPos : s.pos;
  p.thumbStart = p.arrow + (span > 0 ? int((long long)(pos - s.min) * (track - p.thumbLength) / span) : 0);
  return p;
}

// The inverse of thumbStart in Measure: at is where the thumb should begin, and 92 in the example
// there gives 0 + 75 * 90 / 150 = 45. A thumb that fills the track cannot move, which yields min
// and avoids dividing by zero.
int PosAt(const ScrollState& s, const Parts& p, int at) {
  int track = p.length - 2 * p.arrow - p.thumbLength;
  int span = MaxPos(s) - s.min;
  if (track <= 0) return s.min;
  return std::clamp(s.min + int((long long)(at - p.arrow) * span / track), s.min, MaxPos(s));
}

// The line and page codes have the same values for both directions, so one set serves horizontal
// bars too. With the thumb at 92..107 of 200, 50 is a page up, 100 the thumb and 110 a page down.
int HitCode(const Parts& p, int at) {
  if (at < p.arrow) return SB_LINEUP;
  if (at >= p.length - p.arrow) return SB_LINEDOWN;
  if (at < p.thumbStart) return SB_PAGEUP;
  if (at >= p.thumbStart + p.thumbLength) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

void DrawBar(HDC hdc, const RECT& r, bool vertical, const ScrollState& s, bool enabled) {
  int thickness = vertical ? r.right - r.left : r.bottom - r.top;
  int length = vertical ? r.bottom - r.top : r.right - r.left;
  Parts p = Measure(s, length, thickness);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
  // Turns a stretch along the bar into a rectangle across its full thickness.
  auto part = [&](int a, int b) {
    return vertical ? RECT{r.left, r.top + a, r.right, r.top + b} : RECT{r.left + a, r.top, r.left + b, r.bottom};
  };
  RECT a1 = part(0, p.arrow), a2 = part(length - p.arrow, length);
  // A disabled bar, or one whose range holds a single value, gets grey arrows and no thumb.
  UINT off = enabled && s.max > s.min ? 0 : DFCS_INACTIVE;
  DrawFrameControl(hdc, &a1, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | off);
  DrawFrameControl(hdc, &a2, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | off);
  if (!off && p.thumbLength > 0) {
    RECT t = part(p.thumbStart, p.thumbStart + p.thumbLength);
    FillRect(hdc, &t, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(hdc, &t, EDGE_RAISED, BF_RECT);
  }
}

// Range, page and position are applied in that order because each is limited by the ones before
// it. Fields outside fMask keep their values. Range 0..99, page 10 and nPos 95 end at 90, and that
// corrected position is returned.
int SetInfo(ScrollState& s, const SCROLLINFO& si) {
  if (si.fMask & SIF_RANGE) {
    s.min = si.nMin;
    s.max = std::max(si.nMin, si.nMax);
  }
  if (si.fMask & SIF_PAGE) s.page = std::min<UINT>(si.nPage, UINT(s.max - s.min + 1));
  if (si.fMask & SIF_POS) s.pos = si.nPos;
  // Runs even without SIF_POS, since a new range or page can strand the old position. A page of 50
  // kept while the range shrinks to 0..9 makes MaxPos -40; the inner max keeps the upper bound
  // from falling below the lower one, which std::clamp does not allow.
  s.pos = std::clamp(s.pos, s.min, std::max(s.min, MaxPos(s)));
  return s.pos;
}

void GetInfo(const ScrollState& s, SCROLLINFO& si) {
  if (si.fMask & SIF_RANGE) {
    si.nMin = s.min;
    si.nMax = s.max;
  }
  if (si.fMask & SIF_PAGE) si.nPage = s.page;
  if (si.fMask & SIF_POS) si.nPos = s.pos;
  // Outside a drag trackPos is a leftover, so the settled position is reported instead.
  if (si.fMask & SIF_TRACKPOS) si.nTrackPos = s.tracking ? s.trackPos : s.pos;
}

// Mouse state between button down and up. pressed covers arrows, track and thumb; dragging is set
// only for the thumb and so implies pressed.
struct BarControl : WindowExtra {
  bool dragging = false;
  bool pressed = false;
  int grab = 0;  // where in the thumb it was taken
};

bool Vertical(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & SBS_VERT) != 0; }

// The parent is preferred, then the owner window; with neither, nothing is sent. The message holds
// only 16 bits of pos, so 70000 arrives as 4464, and an owner with a larger range should ask for
// SIF_TRACKPOS during the drag.
void Tell(HWND h, int code, int pos) {
  HWND p = ParentOf(h);
  if (!p) p = GetWindow(h, GW_OWNER);
  if (p)
    SendMessageW(p, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)), reinterpret_cast<LPARAM>(h));
}

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  BarControl* c = ControlState<BarControl>(h);
  if (!c) return DefWindowProcW(h, msg, wp, lp);
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  bool grip = (style & (SBS_SIZEGRIP | SBS_SIZEBOX)) != 0;
  RECT r;
  GetClientRect(h, &r);
  bool vertical = Vertical(h);
  // The control keeps its numbers in its window's vscroll whichever way it lies. This hands out a
  // copy, so the lock is not held while drawing or sending; a window that is gone gives an empty
  // state.
  auto state = [&]() -> ScrollState {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(h);
    return w ? w->vscroll : ScrollState{};
  };
  // A client rectangle starts at 0,0, so right and bottom serve as width and height.
  auto parts = [&]() {
    return Measure(state(), vertical ? r.bottom : r.right, vertical ? r.right : r.bottom);
  };
  switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      auto draw = [&](HDC hdc) {
        if (grip) {
          FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
          if (style & SBS_SIZEGRIP) DrawFrameControl(hdc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        } else {
          DrawBar(hdc, r, vertical, state(), IsWindowEnabled(h));
        }
      };
      if (msg == WM_PRINTCLIENT) draw(reinterpret_cast<HDC>(wp));
      else PaintWith(h, wp, draw);
      return 0;
    }
    // Painting fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST:
      if (style & SBS_SIZEGRIP) return HTBOTTOMRIGHT;
      return DefWindowProcW(h, msg, wp, lp);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      if (grip) return 0;
      int at = vertical ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
      Parts p = parts();
      int code = HitCode(p, at);
      // With the capture the release arrives here even when the mouse has left the bar.
      SetCapture(h);
      c->pressed = true;
      if (code == SB_THUMBTRACK) {
        c->dragging = true;
        c->grab = at - p.thumbStart;
        // trackPos is reset along with tracking, or the thumb would jump to where the last drag
        // ended.
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (Window* w = Find(h)) {
          w->vscroll.tracking = true;
          w->vscroll.trackPos = w->vscroll.pos;
        }
        return 0;
      }
      Tell(h, code, 0);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!c->dragging) return 0;
      // Taking off the grab offset gives the wanted thumb start. A thumb at 92 pressed at 100 has
      // grab 8; moving to 125 gives 117, which PosAt turns into 60.
      int at = (vertical ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp)) - c->grab;
      ScrollState s = state();
      int pos = PosAt(s, parts(), at);
      {
        // The lock ends before Tell, because SendMessageW runs the owner's code.
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (Window* w = Find(h)) w->vscroll.trackPos = pos;
      }
      InvalidateRect(h, nullptr, FALSE);
      Tell(h, SB_THUMBTRACK, pos);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!c->pressed) return 0;
      c->pressed = false;
      bool dragged = c->dragging;
      c->dragging = false;
      // Read before any message goes out. tracking is cleared only after SB_THUMBPOSITION, so an
      // owner that asks for SIF_TRACKPOS in its handler still gets the dragged position.
      int pos = state().trackPos;
      ReleaseCapture();
      if (dragged) Tell(h, SB_THUMBPOSITION, pos);
      {
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (Window* w = Find(h)) w->vscroll.tracking = false;
      }
      Tell(h, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_KEYDOWN: {
      // SB_LINEUP is 0, so -1 marks a key that does not scroll.
      int code = -1;
      switch (wp) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code >= 0) {
        Tell(h, code, 0);
        Tell(h, SB_ENDSCROLL, 0);
      }
      return 0;
    }
    case SBM_SETSCROLLINFO: {
      auto* si = reinterpret_cast<const SCROLLINFO*>(lp);
      if (!si) return 0;
      int pos;
      {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Window* w = Find(h);
        if (!w) return 0;
        pos = SetInfo(w->vscroll, *si);
      }
      if (wp) InvalidateRect(h, nullptr, FALSE);
      return pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<SCROLLINFO*>(lp);
      if (!si) return FALSE;
      GetInfo(state(), *si);
      return TRUE;
    }
    case SBM_SETPOS: {
      // Here wp is the position and lp the redraw flag, which SBM_SETSCROLLINFO expects in wp. The
      // old position must be read before the call replaces it.
      SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, int(wp), 0};
      int old = state().pos;
      ScrollBarProc(h, SBM_SETSCROLLINFO, lp, reinterpret_cast<LPARAM>(&si));
      return old;
    }
    case SBM_GETPOS: return state().pos;
    case SBM_SETRANGE: {
      SCROLLINFO si{sizeof si, SIF_RANGE, int(wp), int(lp), 0, 0, 0};
      return ScrollBarProc(h, SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&si));
    }
    case SBM_GETRANGE: {
      ScrollState s = state();
      if (wp) *reinterpret_cast<int*>(wp) = s.min;
      if (lp) *reinterpret_cast<int*>(lp) = s.max;
      return 0;
    }
    case SBM_ENABLE_ARROWS: return TRUE;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

namespace win32::windows {

void RegisterScrollBarClass() { RegisterControl(L"SCROLLBAR", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC); }

// Layout and both states are copied under the lock and drawn after it is released. An empty
// rectangle in the layout means that part is not drawn.
void ScrollBarsPaint(HWND window, HDC hdc) {
  NcLayout l;
  ScrollState hs, vs;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return;
    l = NonClientLayout(*w);
    hs = w->hscroll;
    vs = w->vscroll;
  }
  bool enabled = IsWindowEnabled(window);
  if (!IsRectEmpty(&l.vscroll)) DrawBar(hdc, l.vscroll, true, vs, enabled);
  if (!IsRectEmpty(&l.hscroll)) DrawBar(hdc, l.hscroll, false, hs, enabled);
  if (!IsRectEmpty(&l.grip)) FillRect(hdc, &l.grip, GetSysColorBrush(COLOR_BTNFACE));
}

// Handles a whole press in one call, without capture: one scroll code, then SB_ENDSCROLL, both
// with lParam 0, which marks a window's own bar rather than a control.
LRESULT ScrollBarNcMouse(HWND window, UINT, WPARAM hit, LPARAM screenPoint) {
  bool vertical = hit == HTVSCROLL;
  int code;
  int pos;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return 0;
    NcLayout l = NonClientLayout(*w);
    RECT r = vertical ? l.vscroll : l.hscroll;
    POINT o = WindowOrigin(*w);
    // From screen to window to bar: a y of 180 with the window at 100 and the bar's top at 30
    // gives 50.
    int at = vertical ? GET_Y_LPARAM(screenPoint) - o.y - r.top : GET_X_LPARAM(screenPoint) - o.x - r.left;
    ScrollState& s = *Bar(*w, vertical ? SB_VERT : SB_HORZ);
    Parts p = Measure(s, vertical ? r.bottom - r.top : r.right - r.left, vertical ? r.right - r.left : r.bottom - r.top);
    code = HitCode(p, at);
    pos = s.pos;
  }
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  if (code == SB_THUMBTRACK) code = SB_THUMBPOSITION;  // a press on the thumb without a drag
  SendMessageW(window, msg, MAKEWPARAM(code, WORD(pos)), 0);
  SendMessageW(window, msg, SB_ENDSCROLL, 0);
  return 0;
}

}  // namespace win32::windows

// For SB_CTL the window is the control itself. A null info, unknown window or unknown bar gives 0,
// which looks the same as position 0. For window bars redraw only sets ncDirty; nothing is painted
// here.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info) return 0;
  if (bar == SB_CTL) return int(SendMessageW(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  int pos;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    pos = SetInfo(*Bar(*w, bar), *info);
    if (redraw) w->ncDirty = true;
  }
  return pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (!info) return FALSE;
  if (bar == SB_CTL) return BOOL(SendMessageW(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  GetInfo(*Bar(*w, bar), *info);
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  // One struct serves both calls: the read leaves the old position in it, and 0 remains if the
  // read fails.
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(window, bar, &si);
  int old = si.nPos;
  si.nPos = pos;
  SetScrollInfo(window, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(window, bar, &si);
  return si.nPos;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
  SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
  SetScrollInfo(window, bar, &si, redraw);
  return TRUE;
}

// Either output may be null, and on failure neither is written.
BOOL GetScrollRange(HWND window, int bar, LPINT min, LPINT max) {
  SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(window, bar, &si)) return FALSE;
  if (min) *min = si.nMin;
  if (max) *max = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  DWORD add = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : 0;
  if (bar == SB_CTL) return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
  LONG style = GetWindowLongW(window, GWL_STYLE);
  LONG now = show ? LONG(DWORD(style) | add) : LONG(DWORD(style) & ~add);
  if (now != style) {
    SetWindowLongW(window, GWL_STYLE, now);
    // SWP_FRAMECHANGED makes the window work out its frame again, so the client area gives or
    // takes the bar's room; size, place and order stay.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return FALSE;
  if (bar == SB_HORZ || bar == SB_BOTH) w->hscroll.arrows = arrows;
  // SB_CTL goes to vscroll because that is where a control keeps its state.
  if (bar == SB_VERT || bar == SB_BOTH || bar == SB_CTL) w->vscroll.arrows = arrows;
  w->ncDirty = true;
  return TRUE;
}
