// The non-client area: frame widths, caption, menu bar and scroll-bar places,
// hit testing, and the plain drawing of frame and caption.
#include <algorithm>

#include "platform/win32/wm_internal.h"

using namespace win32::windows;

namespace win32::windows {

// The order matters: WS_CAPTION contains both the WS_BORDER and WS_DLGFRAME bits, so a captioned
// window must meet the dialog-frame test before the border test.
int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// Adds up what each side loses to the frame, caption, menu, edges and scroll bars. With a frame of
// 8, a caption of 23 and a menu of 20, the top is 8 + 23 + 20 = 51 and the other sides 8; a
// vertical scroll bar of 17 makes the right side 25.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu) {
  int b = FrameWidth(style, exStyle);
  RECT in{b, b, b, b};
  // WS_CAPTION is two bits, so both must be compared; a plain nonzero test would give a window
  // with only a border a caption.
  if ((style & WS_CAPTION) == WS_CAPTION)
    in.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
  if (menu && !(style & WS_CHILD)) in.top += GetSystemMetrics(SM_CYMENU);
  int e = (exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0;
  if (exStyle & WS_EX_STATICEDGE) e += 1;
  in.left += e;
  in.top += e;
  in.right += e;
  in.bottom += e;
  if (style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

// Places the parts in window coordinates, for both drawing and hit testing. Frame and caption must
// be measured as in FrameInsets, or the parts would not line up with the client area. The scroll
// bars are placed from the stored client rectangle, so that must be up to date first.
NcLayout NonClientLayout(const Window& w) {
  NcLayout l;
  int width = w.rect.right - w.rect.left;
  int f = FrameWidth(w.style, w.exStyle);
  RECT in{f, f, f, f};
  if ((w.style & WS_CAPTION) == WS_CAPTION) {
    int h = (w.exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    l.caption = RECT{in.left, in.top, width - in.right, in.top + h};
    if (w.style & WS_SYSMENU) {
      // The button is 10 wider than the caption is high: a caption of 23 ending at x = 792 puts it
      // at 759 to 792.
      int bw = h + 10;
      l.close = RECT{l.caption.right - bw, l.caption.top, l.caption.right, l.caption.bottom};
    }
  }
  int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  const RECT& c = w.client;
  if (w.style & WS_VSCROLL) l.vscroll = RECT{c.right, c.top, c.right + sx, c.bottom};
  if (w.style & WS_HSCROLL) l.hscroll = RECT{c.left, c.bottom, c.right, c.bottom + sy};
  if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) l.grip = RECT{c.right, c.bottom, c.right + sx, c.bottom + sy};
  return l;
}

}  // namespace win32::windows

namespace {

// Created on the first call and shared by later ones, so callers must not delete it.
HFONT CaptionFont() {
  static HFONT f = [] {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    wcscpy(lf.lfFaceName, L"Segoe UI");
    return CreateFontIndirectW(&lf);
  }();
  return f;
}

}  // namespace

// Window coordinates: the DC's (0, 0) is the window's top-left corner.
void DrawNonClient(HWND window, HDC hdc) {
  Window copy;
  NcLayout l;
  std::wstring text;
  bool active;
  {
    // What is needed is copied under the lock, so that the drawing below runs without holding it.
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return;
    copy.style = w->style;
    copy.exStyle = w->exStyle;
    copy.rect = w->rect;
    copy.client = w->client;
    l = NonClientLayout(*w);
    text = w->text;
    // A child's caption is drawn as active when its top-level window is the active one.
    active = ActiveWindow() == Root(*w)->handle;
  }
  int width = copy.rect.right - copy.rect.left, height = copy.rect.bottom - copy.rect.top;
  RECT all{0, 0, width, height};
  DWORD style = copy.style, ex = copy.exStyle;
  int f = FrameWidth(style, ex);
  RECT in{f, f, f, f};
  if (in.left > 0) {
    if ((style & WS_THICKFRAME) || (style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
      RECT r = all;
      // The frame band in the face colour, edged like a raised panel.
      HBRUSH face = GetSysColorBrush((style & WS_THICKFRAME) ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_BTNFACE);
      // Top, left, right and bottom strips. Filling these instead of the whole rectangle leaves
      // the client area untouched; they overlap only in the corners.
      RECT band[4] = {{0, 0, width, in.top}, {0, 0, in.left, height}, {width - in.right, 0, width, height}, {0, height - in.bottom, width, height}};
      for (RECT& b : band) FillRect(hdc, &b, face);
      DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
    } else {
      FrameRect(hdc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
  }
  if (!IsRectEmpty(&l.caption)) {
    FillRect(hdc, &l.caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT tr = l.caption;
    tr.left += 6;
    // The title ends 2 pixels short of the close button, and a longer one is cut with an ellipsis.
    if (!IsRectEmpty(&l.close)) tr.right = l.close.left - 2;
    HGDIOBJ of = SelectObject(hdc, CaptionFont());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextW(hdc, text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The DC belongs to the caller, so its font is put back.
    SelectObject(hdc, of);
    if (!IsRectEmpty(&l.close)) {
      RECT b = l.close;
      InflateRect(&b, -2, -2);
      DrawFrameControl(hdc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    }
  }
  // Client edge: just outside the client area and its scroll bars.
  RECT inner = copy.client;
  // The scroll bars lie inside the edge, so the rectangle grows to take them in before the edge is
  // placed around it.
  if (style & WS_VSCROLL) inner.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) inner.bottom += GetSystemMetrics(SM_CYHSCROLL);
  if (ex & WS_EX_CLIENTEDGE) {
    RECT e = inner;
    InflateRect(&e, GetSystemMetrics(SM_CXEDGE) + ((ex & WS_EX_STATICEDGE) ? 1 : 0), GetSystemMetrics(SM_CYEDGE) + ((ex & WS_EX_STATICEDGE) ? 1 : 0));
    DrawEdge(hdc, &e, EDGE_SUNKEN, BF_RECT);
  } else if (ex & WS_EX_STATICEDGE) {
    RECT e = inner;
    InflateRect(&e, 1, 1);
    DrawEdge(hdc, &e, BDR_SUNKENOUTER, BF_RECT);
  }
  ScrollBarsPaint(window, hdc);
}

// Tests from the inside out, the first match winning: client area, scroll-bar parts, close button,
// caption, then the sizing frame. The close button must come before the caption that contains it.
LRESULT DefNcHitTest(HWND window, POINT screen) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return HTNOWHERE;
  POINT o = WindowOrigin(*w);
  POINT p{screen.x - o.x, screen.y - o.y};
  RECT all{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  if (!PtInRect(&all, p)) return HTNOWHERE;
  // Points cut away by the window's region count as outside the window.
  if (w->region && !PtInRegion(w->region, p.x, p.y)) return HTNOWHERE;
  if (PtInRect(&w->client, p)) return HTCLIENT;
  NcLayout l = NonClientLayout(*w);
  if (PtInRect(&l.grip, p)) return (w->style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTSIZE;
  if (PtInRect(&l.vscroll, p)) return HTVSCROLL;
  if (PtInRect(&l.hscroll, p)) return HTHSCROLL;
  if (PtInRect(&l.close, p)) return HTCLOSE;
  if (PtInRect(&l.caption, p)) return HTCAPTION;
  if (w->style & WS_THICKFRAME) {
    int f = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    // Corners reach a caption height along each side, which makes them easier to grab than the
    // frame's width alone. With a frame of 8 and a caption of 23, (15, 3) is the top-left corner
    // and (40, 3) the top edge.
    int corner = GetSystemMetrics(SM_CYCAPTION);
    bool left = p.x < f, right = p.x >= all.right - f, top = p.y < f, bottom = p.y >= all.bottom - f;
    bool nearLeft = p.x < corner, nearRight = p.x >= all.right - corner;
    bool nearTop = p.y < corner, nearBottom = p.y >= all.bottom - corner;
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  // What is left inside the window, such as the frame of one that cannot be sized.
  return HTBORDER;
}

// WM_NCCALCSIZE: the client rectangle inside the frame (both forms).
void DefNcCalcSize(HWND window, RECT& r) {
  DWORD style = 0, ex = 0;
  bool menu = false;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return;
    style = w->style;
    ex = w->exStyle;
    menu = w->menu != nullptr;
  }
  // The insets are only widths, so r may be in screen or parent coordinates alike.
  RECT in = FrameInsets(style, ex, menu);
  r.left += in.left;
  r.top += in.top;
  r.right -= in.right;
  r.bottom -= in.bottom;
  // A window smaller than its frame gets an empty client area, not an inverted one: 0 to 10 with
  // insets of 8 gives 8 to 2, corrected to 8 to 8.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}
