// The tab control: a row of tabs over a framed display area. A click on another tab
// asks the parent first (TCN_SELCHANGING through WM_NOTIFY; TRUE keeps the old
// tab), then changes the selection and tells it (TCN_SELCHANGE). TCM_SETCURSEL
// changes it without notifications.
#include "platform/win32/commctrl.h"
#include "platform/win32/ctl_common.h"

using namespace win32::windows;

namespace {

// Keeps the tabs and the selected index for each window, and works out the tab rectangles from
// text and font whenever they are needed. Painting, clicks, hit tests and TCM_GETITEMRECT all take
// them from Layout, so what is drawn and what can be clicked agree. Mouse and arrow keys change
// the selection through Choose, which talks to the parent, while the TCM_ messages alter the state
// directly. Changes to tabs or selection invalidate the window and leave the drawing to Paint.
struct Tab {
  std::wstring text;
  int image = -1;
  LPARAM param = 0;
};

struct TabState : WindowExtra {
  HFONT font = nullptr;
  std::vector<Tab> tabs;
  // Index into tabs, or -1 when none is selected. Inserting and deleting must adjust it so that it
  // stays on the same tab.
  int sel = -1;
  bool focused = false;
};

// Font height plus 7 for the margins: a font 13 high gives a row of 20. Layout, Paint and
// TCM_ADJUSTRECT all rely on this one value.
int RowHeight(HWND h) {
  HDC hdc = GetDC(h);
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(hdc, f ? static_cast<HGDIOBJ>(f) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(h, hdc);
  return tm.tmHeight + 7;
}

// Returns one rectangle for each tab, in the order of s.tabs and in client coordinates. With a row
// of 20, texts 30 and 50 wide give {2, 2, 44, 22} and {44, 2, 106, 22}. Neighbours share an x, but
// PtInRect leaves out the right edge, so a point hits one tab at most.
std::vector<RECT> Layout(HWND h, const TabState& s) {
  std::vector<RECT> out;
  HDC hdc = GetDC(h);
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(hdc, f ? static_cast<HGDIOBJ>(f) : GetStockObject(DEFAULT_GUI_FONT));
  int x = 2, height = RowHeight(h);
  for (const Tab& t : s.tabs) {
    SIZE sz{};
    GetTextExtentPoint32W(hdc, t.text.c_str(), int(t.text.size()), &sz);
    int w = sz.cx + 12;
    out.push_back(RECT{x, 2, x + w, 2 + height});
    x += w;
  }
  SelectObject(hdc, old);
  ReleaseDC(h, hdc);
  return out;
}

NMHDR Header(HWND h, UINT code) { return NMHDR{h, UINT_PTR(GetDlgCtrlID(h)), code}; }

// The header lives on this stack frame, so it must be sent and not posted. Without a parent the
// result is 0, which Choose takes as consent.
LRESULT Notify(HWND h, UINT code) {
  NMHDR n = Header(h, code);
  HWND p = ParentOf(h);
  return p ? SendMessageW(p, WM_NOTIFY, WPARAM(n.idFrom), reinterpret_cast<LPARAM>(&n)) : 0;
}

// Callers may pass an index just outside the list, as the arrow keys do at either end; that and
// the current tab are ignored without a notification.
void Choose(HWND h, TabState& s, int i) {
  if (i < 0 || i >= int(s.tabs.size()) || i == s.sel) return;
  if (Notify(h, TCN_SELCHANGING)) return;  // the parent keeps the current tab
  // Set between the two notifications: a parent that asks for TCM_GETCURSEL sees the old tab
  // during TCN_SELCHANGING and the new one during TCN_SELCHANGE.
  s.sel = i;
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, TCN_SELCHANGE);
}

void Paint(HWND h, HDC hdc) {
  TabState* s = ControlState<TabState>(h);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH bk = PrepareDc(h, hdc, WM_CTLCOLORDLG);
  FillRect(hdc, &r, bk);
  int row = RowHeight(h);
  // With a row of 20 the frame starts at 22, exactly where the rectangles from Layout end.
  RECT body{r.left, r.top + row + 2, r.right, r.bottom};
  DrawEdge(hdc, &body, EDGE_RAISED, BF_RECT);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  auto rects = Layout(h, *s);
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT t = rects[i];
    bool sel = int(i) == s->sel;
    // The selected tab grows by 2 on each side to stand out. With the frame at 22 it ends at 24
    // and the others at 23, so the tabs overlap the top of the frame.
    if (sel) InflateRect(&t, 2, 2);
    else t.bottom += 1;
    t.bottom = std::max<LONG>(t.bottom, body.top + (sel ? 1 : 0));
    FillRect(hdc, &t, GetSysColorBrush(COLOR_BTNFACE));
    // No bottom edge, so the tab runs into the display area.
    DrawEdge(hdc, &t, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    DrawTextW(hdc, s->tabs[i].text.c_str(), -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (sel && s->focused) {
      RECT f = t;
      InflateRect(&f, -3, -3);
      DrawFocusRect(hdc, &f);
    }
  }
}

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  TabState* s = ControlState<TabState>(h);
  if (!s) return DefWindowProcW(h, msg, wp, lp);
  LRESULT result;
  if (FontMessage(h, s->font, msg, wp, lp, result)) return result;
  // The count before the message is handled; the insertion below depends on that.
  int n = int(s->tabs.size());
  switch (msg) {
    case WM_PAINT: PaintWith(h, wp, [&](HDC hdc) { Paint(h, hdc); }); return 0;
    case WM_PRINTCLIENT: Paint(h, reinterpret_cast<HDC>(wp)); return 0;
    case WM_ERASEBKGND: return 1;
    // Asks the dialog manager to leave the arrow keys to this control instead of moving the focus
    // with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = msg == WM_SETFOCUS;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      auto rects = Layout(h, *s);
      for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], pt)) {
          if (!(GetWindowLongW(h, GWL_STYLE) & TCS_FOCUSNEVER)) SetFocus(h);
          Choose(h, *s, int(i));
          break;
        }
      return 0;
    }
    case WM_KEYDOWN:
      // With nothing selected, sel is -1: left asks for -2 and is ignored, right asks for 0 and
      // selects the first tab.
      if (wp == VK_LEFT) Choose(h, *s, s->sel - 1);
      else if (wp == VK_RIGHT) Choose(h, *s, s->sel + 1);
      return 0;
    case TCM_GETITEMCOUNT: return n;
    case TCM_INSERTITEMW: {
      auto* it = reinterpret_cast<const TCITEMW*>(lp);
      if (!it) return -1;
      Tab t;
      if ((it->mask & TCIF_TEXT) && it->pszText) t.text = it->pszText;
      if (it->mask & TCIF_IMAGE) t.image = it->iImage;
      if (it->mask & TCIF_PARAM) t.param = it->lParam;
      // An index past the end appends, and a negative one inserts at the front.
      int at = std::clamp(int(wp), 0, n);
      s->tabs.insert(s->tabs.begin() + at, t);
      // If nothing was selected, tab 0 becomes selected without a notification. Otherwise the
      // index follows its tab: with sel 2, inserting at 1 makes it 3.
      if (s->sel < 0) s->sel = 0;
      else if (s->sel >= at && n > 0) s->sel++;
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case TCM_SETITEMW:
    case TCM_GETITEMW: {
      int i = int(wp);
      auto* it = reinterpret_cast<TCITEMW*>(lp);
      if (!it || i < 0 || i >= n) return FALSE;
      Tab& t = s->tabs[size_t(i)];
      if (msg == TCM_SETITEMW) {
        if ((it->mask & TCIF_TEXT) && it->pszText) t.text = it->pszText;
        if (it->mask & TCIF_IMAGE) t.image = it->iImage;
        if (it->mask & TCIF_PARAM) t.param = it->lParam;
        InvalidateRect(h, nullptr, TRUE);
      } else {
        if ((it->mask & TCIF_TEXT) && it->pszText && it->cchTextMax > 0) {
          // cchTextMax includes the terminator, so 8 allows 7 characters and longer text is cut.
          size_t k = std::min<size_t>(t.text.size(), size_t(it->cchTextMax - 1));
          std::wmemcpy(it->pszText, t.text.data(), k);
          it->pszText[k] = 0;
        }
        if (it->mask & TCIF_IMAGE) it->iImage = t.image;
        if (it->mask & TCIF_PARAM) it->lParam = t.param;
      }
      return TRUE;
    }
    case TCM_DELETEITEM: {
      int i = int(wp);
      if (i < 0 || i >= n) return FALSE;
      s->tabs.erase(s->tabs.begin() + i);
      // Deleting the selected tab leaves none selected. Deleting tab 1 while 3 is selected moves
      // sel to 2, the same tab as before.
      if (s->sel == i) s->sel = -1;
      else if (s->sel > i) s->sel--;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s->tabs.clear();
      s->sel = -1;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL: return s->sel;
    case TCM_GETCURFOCUS: return s->sel;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      int old = s->sel;
      // A bad index leaves the selection alone. The -1 returned is also what a successful call
      // gives when nothing was selected before.
      if (int(wp) < 0 || int(wp) >= n) return -1;
      s->sel = int(wp);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case TCM_GETITEMRECT: {
      auto rects = Layout(h, *s);
      int i = int(wp);
      if (i < 0 || i >= int(rects.size()) || !lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = rects[size_t(i)];
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* ht = reinterpret_cast<TCHITTESTINFO*>(lp);
      if (!ht) return -1;
      auto rects = Layout(h, *s);
      for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], ht->pt)) {
          ht->flags = TCHT_ONITEM;
          return LRESULT(i);
        }
      ht->flags = TCHT_NOWHERE;
      return -1;
    }
    case TCM_ADJUSTRECT: {
      // The display area is the client area below the tabs, inside the frame.
      auto* r = reinterpret_cast<RECT*>(lp);
      if (!r) return 0;
      int top = RowHeight(h) + 2 + 2, side = 4;
      // Nonzero wp turns a display area into the control rectangle around it, zero does the
      // reverse. With a row of 20, top is 24 and {0, 0, 200, 100} shrinks to {4, 24, 196, 96}.
      if (wp) {
        r->left -= side;
        r->top -= top;
        r->right += side;
        r->bottom += side;
      } else {
        r->left += side;
        r->top += top;
        r->right -= side;
        r->bottom -= side;
      }
      return 0;
    }
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

namespace win32::windows {
// The frame follows the right and bottom edges, so any change of size must redraw the whole
// control.
void RegisterTabClass() { RegisterControl(WC_TABCONTROLW, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW); }
}  // namespace win32::windows

// Only checks that the caller filled in dwSize; it registers no classes.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init && init->dwSize == sizeof *init; }
void InitCommonControls() {}
