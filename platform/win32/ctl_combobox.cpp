// COMBOBOX: a list of items with item data and one selection (-1 for none). A drop
// down list opens in a popup window below the box; choosing an item there, or with
// the arrow keys, changes the selection and tells the parent (CBN_SELCHANGE, then
// CBN_SELENDOK and CBN_CLOSEUP when the list closes).
#include <cwctype>

#include "platform/win32/ctl_common.h"

using namespace win32::windows;

namespace {

// Keeps a list of texts with item data and shows it as a closed box or, when dropped, in a popup.
// ComboProc works on the ComboState; the popup has its own window and procedure but stores only
// its combo's handle and reads items, font and highlight from there. Drop opens the popup and
// gives it the mouse capture, while the focus and the keys stay with the box. Moving the mouse or
// pressing arrow keys in the open list changes only hot; Close destroys the popup and turns hot
// into sel when a choice was made.
struct ComboItem {
  std::wstring text;
  LRESULT data = 0;
};

struct ComboState : WindowExtra {
  HFONT font = nullptr;
  std::vector<ComboItem> items;
  // Index into items, or -1 for none. Inserting and deleting shift it so that it stays with the
  // same item.
  int sel = -1;
  // The highlighted row of the open list; it becomes the selection only through Close.
  int hot = -1;
  // One height serves the rows of the list and the box, which is 6 pixels taller than a row.
  int itemHeight = 16;
  // The most height the rows of the dropped list may take; Drop adds 2 for the border.
  int dropHeight = 100;
  // Null while closed, and the test for "is it open" throughout.
  HWND list = nullptr;
  bool focused = false;
};

struct ListState : WindowExtra {
  HWND combo = nullptr;
};

ComboState* Combo(HWND h) { return ControlState<ComboState>(h); }

void Notify(HWND h, UINT code) { NotifyParent(h, code); }

// Takes the highlighted row when chose is true. CBN_SELCHANGE is sent only if that row differs
// from the selection, while the end code and CBN_CLOSEUP follow each closing. Does nothing when
// the list is not open.
void Close(HWND h, bool chose) {
  ComboState* s = Combo(h);
  if (!s || !s->list) return;
  HWND list = s->list;
  // Cleared before the capture is released and the window destroyed: the WM_CAPTURECHANGED this
  // causes reaches ListProc, which would otherwise call Close again.
  s->list = nullptr;
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
  if (chose && s->hot >= 0 && s->hot != s->sel) {
    s->sel = s->hot;
    InvalidateRect(h, nullptr, FALSE);
    Notify(h, CBN_SELCHANGE);
  }
  Notify(h, chose ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Notify(h, CBN_CLOSEUP);
}

LRESULT CALLBACK ListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  ListState* ls = ControlState<ListState>(h);
  HWND combo = ls ? ls->combo : nullptr;
  ComboState* s = combo ? Combo(combo) : nullptr;
  // While the popup is being created Drop has not yet set its combo, so those first messages get
  // the default handling.
  if (!s) return DefWindowProcW(h, msg, wp, lp);
  // Gives the item under a point, -1 for empty space below the last item and -2 outside. With rows
  // of 16, y = 40 is item 2, or -1 if there are only two items.
  auto itemAt = [&](LPARAM p) {
    RECT r;
    GetClientRect(h, &r);
    POINT pt{GET_X_LPARAM(p), GET_Y_LPARAM(p)};
    if (!PtInRect(&r, pt)) return -2;  // outside the list
    int i = pt.y / s->itemHeight;
    return i < int(s->items.size()) ? i : -1;
  };
  switch (msg) {
    // The popup must not take activation: the box would lose the focus, and its WM_KILLFOCUS
    // closes the list.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
      HGDIOBJ old = SelectObject(hdc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(hdc, TRANSPARENT);
      for (int i = 0; i < int(s->items.size()); ++i) {
        // Rows are placed by the same arithmetic that itemAt uses; change both together or the
        // mouse picks the wrong row.
        RECT ir{0, i * s->itemHeight, r.right, (i + 1) * s->itemHeight};
        bool hot = i == s->hot;
        if (hot) FillRect(hdc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ir.left += 2;
        DrawTextW(hdc, s->items[size_t(i)].text.c_str(), -1, &ir, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      SelectObject(hdc, old);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_MOUSEMOVE: {
      int i = itemAt(lp);
      // Both negative answers are skipped, so the last highlighted row stays lit when the mouse
      // leaves the rows.
      if (i >= 0 && i != s->hot) {
        s->hot = i;
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      int i = itemAt(lp);
      if (i == -2) {
        // A press outside: over the combo's own box it is left to the button up.
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(h, &pt);
        RECT cr;
        GetWindowRect(combo, &cr);
        if (!PtInRect(&cr, pt)) Close(combo, false);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      int i = itemAt(lp);
      // A release elsewhere is ignored. The click that opened the list needs this, because its
      // release arrives here with the mouse still over the box.
      if (i >= 0) {
        s->hot = i;
        Close(combo, true);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. If another one takes it, the list could no
      // longer see presses outside, so it closes without a choice.
      if (reinterpret_cast<HWND>(lp) != h && s->list == h) Close(combo, false);
      return 0;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

void Drop(HWND h) {
  ComboState* s = Combo(h);
  // With no items there is nothing to show, but the parent still gets CBN_DROPDOWN.
  if (!s || s->list || s->items.empty()) {
    if (s && !s->list) Notify(h, CBN_DROPDOWN);
    return;
  }
  // Sent before the size is worked out, so items the parent adds in answer are counted.
  Notify(h, CBN_DROPDOWN);
  RECT r;
  GetWindowRect(h, &r);
  // As tall as the items need, up to dropHeight but never less than one row. With rows of 16 and
  // dropHeight 100, three items give 48 + 2 = 50 and ten give 100 + 2 = 102.
  int height = std::min<int>(int(s->items.size()) * s->itemHeight, std::max(s->itemHeight, s->dropHeight)) + 2;
  HWND list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"ComboLBox", L"", WS_POPUP | WS_BORDER,
                              r.left, r.bottom, r.right - r.left, height, GetAncestor(h, GA_ROOT), nullptr, nullptr, nullptr);
  if (!list) return;
  // Must be set before the list is shown, since ListProc paints and tracks the mouse only once it
  // knows its combo.
  ControlState<ListState>(list)->combo = h;
  s->list = list;
  // Starting from the selection means that accepting without a move changes nothing.
  s->hot = s->sel;
  ShowWindow(list, SW_SHOWNA);
  // With the capture the list also gets presses outside itself, which is how it learns to close.
  SetCapture(list);
}

void SetSel(HWND h, int i, bool notify) {
  ComboState* s = Combo(h);
  // Indexes out of range and the current selection are dropped without a repaint or notification;
  // the arrow keys count on this at the ends of the list.
  if (!s || i < -1 || i >= int(s->items.size()) || i == s->sel) return;
  s->sel = i;
  InvalidateRect(h, nullptr, FALSE);
  if (notify) Notify(h, CBN_SELCHANGE);
}

void Paint(HWND h, HDC hdc) {
  ComboState* s = Combo(h);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH bk = PrepareDc(h, hdc, WM_CTLCOLOREDIT);
  FillRect(hdc, &r, bk);
  RECT e = r;
  DrawEdge(hdc, &e, EDGE_SUNKEN, BF_RECT);
  int bw = GetSystemMetrics(SM_CXVSCROLL);
  RECT button{r.right - 2 - bw, r.top + 2, r.right - 2, r.bottom - 2};
  DrawFrameControl(hdc, &button, DFC_SCROLL, DFCS_SCROLLDOWN | (IsWindowEnabled(h) ? 0 : DFCS_INACTIVE));
  RECT tr{r.left + 3, r.top + 3, button.left - 1, r.bottom - 3};
  SetBkMode(hdc, TRANSPARENT);
  // While the list is open the highlight belongs there, so the box is drawn plain.
  if (s->focused && !s->list) {
    FillRect(hdc, &tr, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!IsWindowEnabled(h)) {
    SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  }
  if (s->sel >= 0) {
    RECT t = tr;
    t.left += 1;
    DrawTextW(hdc, s->items[size_t(s->sel)].text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  ComboState* s = Combo(h);
  if (!s) return DefWindowProcW(h, msg, wp, lp);
  if (msg == WM_SETFONT) {
    s->font = reinterpret_cast<HFONT>(wp);
    HDC hdc = GetDC(h);
    HGDIOBJ old = SelectObject(hdc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    // The box follows the font: a text height of 13 gives rows of 15 and a box of 21.
    s->itemHeight = tm.tmHeight + 2;
    RECT r;
    GetWindowRect(h, &r);
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left, s->itemHeight + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(s->font);
  int n = int(s->items.size());
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      // The height asked for is the dropped list's; the box keeps one line.
      s->dropHeight = std::max(0, cs->cy - (s->itemHeight + 6));
      SetWindowPos(h, nullptr, 0, 0, cs->cx, s->itemHeight + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY:
      // The popup is created with the root window as its owner, not the combo, so it has to be
      // destroyed here.
      if (s->list) {
        DestroyWindow(s->list);
        s->list = nullptr;
      }
      return 0;
    case WM_PAINT: PaintWith(h, wp, [&](HDC hdc) { Paint(h, hdc); }); return 0;
    case WM_PRINTCLIENT: Paint(h, reinterpret_cast<HDC>(wp)); return 0;
    case WM_ERASEBKGND: return 1;
    // With the list open all keys are wanted, so that Enter and Escape close the list instead of
    // acting on the dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->list ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      s->focused = true;
      InvalidateRect(h, nullptr, FALSE);
      Notify(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      if (s->list) Close(h, false);
      InvalidateRect(h, nullptr, FALSE);
      Notify(h, CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(h);
      if (s->list) Close(h, false);
      else Drop(h);
      return 0;
    case WM_KEYDOWN:
      if (s->list) {
        // Only the highlight moves; the parent hears nothing until Close.
        if (wp == VK_DOWN && s->hot + 1 < n) s->hot++;
        else if (wp == VK_UP && s->hot > 0) s->hot--;
        else if (wp == VK_RETURN || wp == VK_F4) Close(h, true);
        else if (wp == VK_ESCAPE) Close(h, false);
        // Close may just have cleared list, so it is tested again.
        if (s->list) InvalidateRect(s->list, nullptr, FALSE);
        return 0;
      }
      // Clamped to the items, and SetSel drops what is left over. In an empty combo Down gives
      // min(-1, 0) = -1, which is already the selection, and Up gives 0, which is out of range.
      if (wp == VK_DOWN || wp == VK_RIGHT) SetSel(h, std::min(n - 1, s->sel + 1), true);
      else if (wp == VK_UP || wp == VK_LEFT) SetSel(h, std::max(0, s->sel - 1), true);
      else if (wp == VK_HOME && n) SetSel(h, 0, true);
      else if (wp == VK_END && n) SetSel(h, n - 1, true);
      else if (wp == VK_F4) Drop(h);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt with an arrow opens the list, or closes it and accepts the highlighted row.
      if (wp == VK_DOWN || wp == VK_UP) {
        if (s->list) Close(h, true);
        else Drop(h);
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CHAR: {
      // A typed letter selects the next item starting with it.
      wchar_t c = wchar_t(std::towupper(wchar_t(wp)));
      for (int k = 1; k <= n; ++k) {
        // Starts after the selection, wraps, and reaches the selected item last. Adding n keeps
        // the sum from going negative: with n = 3, a selection of -1 starts at 0, and a selection
        // of 2 also goes on at 0.
        int i = (s->sel + k + n) % n;
        const std::wstring& t = s->items[size_t(i)].text;
        if (!t.empty() && wchar_t(std::towupper(t[0])) == c) {
          SetSel(h, i, true);
          break;
        }
      }
      return 0;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<LPWSTR>(lp);
      if (!out || !wp) return 0;
      // The window text of the combo is the selected item's text, empty when none is selected.
      std::wstring t = s->sel >= 0 ? s->items[size_t(s->sel)].text : L"";
      // wParam counts the NUL, so a buffer of 4 gets three characters of "abcdef".
      size_t k = std::min(t.size(), size_t(wp) - 1);
      std::wmemcpy(out, t.data(), k);
      out[k] = 0;
      return LRESULT(k);
    }
    case WM_GETTEXTLENGTH: return s->sel >= 0 ? LRESULT(s->items[size_t(s->sel)].text.size()) : 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      auto* t = reinterpret_cast<LPCWSTR>(lp);
      ComboItem it{t ? t : L"", 0};
      int at = n;
      // An index of -1, or one past the end, falls back to appending.
      if (msg == CB_INSERTSTRING && int(wp) >= 0 && int(wp) <= n) at = int(wp);
      if (msg == CB_ADDSTRING && (GetWindowLongW(h, GWL_STYLE) & CBS_SORT)) {
        // Goes before the first item that is not smaller, by plain character order in which case
        // counts: "b" into a, b, c lands at 1.
        at = 0;
        while (at < n && s->items[size_t(at)].text < it.text) ++at;
      }
      s->items.insert(s->items.begin() + at, it);
      // An item placed at or before the selection pushes it down one, so the same item stays
      // selected.
      if (s->sel >= at) s->sel++;
      return at;
    }
    case CB_DELETESTRING: {
      int i = int(wp);
      if (i < 0 || i >= n) return CB_ERR;
      s->items.erase(s->items.begin() + i);
      // Deleting the selected item leaves no selection. Changes made by message, here and below,
      // send no CBN_SELCHANGE.
      if (s->sel == i) s->sel = -1;
      else if (s->sel > i) s->sel--;
      InvalidateRect(h, nullptr, FALSE);
      return n - 1;
    }
    case CB_RESETCONTENT:
      s->items.clear();
      s->sel = -1;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case CB_GETCOUNT: return n;
    case CB_GETCURSEL: return s->sel;
    case CB_SETCURSEL:
      // An index out of range still clears the selection, besides returning the error.
      if (int(wp) < -1 || int(wp) >= n) {
        s->sel = -1;
        InvalidateRect(h, nullptr, FALSE);
        return CB_ERR;
      }
      s->sel = int(wp);
      InvalidateRect(h, nullptr, FALSE);
      return s->sel;
    case CB_GETLBTEXT: {
      int i = int(wp);
      auto* out = reinterpret_cast<LPWSTR>(lp);
      if (i < 0 || i >= n || !out) return CB_ERR;
      const std::wstring& t = s->items[size_t(i)].text;
      // No buffer size comes with this message: the caller must provide room for CB_GETLBTEXTLEN
      // characters plus the NUL.
      std::wmemcpy(out, t.c_str(), t.size() + 1);
      return LRESULT(t.size());
    }
    case CB_GETLBTEXTLEN: {
      int i = int(wp);
      return i < 0 || i >= n ? CB_ERR : LRESULT(s->items[size_t(i)].text.size());
    }
    case CB_GETITEMDATA: {
      int i = int(wp);
      return i < 0 || i >= n ? CB_ERR : s->items[size_t(i)].data;
    }
    case CB_SETITEMDATA: {
      int i = int(wp);
      if (i < 0 || i >= n) return CB_ERR;
      s->items[size_t(i)].data = lp;
      return TRUE;
    }
    case CB_SETITEMHEIGHT:
      if (int(lp) <= 0 || int(lp) > 255) return CB_ERR;
      s->itemHeight = int(lp);
      // The new height applies to the list rows in either case; -1 also resizes the box.
      if (int(wp) == -1) {
        RECT r;
        GetWindowRect(h, &r);
        SetWindowPos(h, nullptr, 0, 0, r.right - r.left, s->itemHeight + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case CB_GETITEMHEIGHT: return s->itemHeight;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
      auto* t = reinterpret_cast<LPCWSTR>(lp);
      if (!t) return CB_ERR;
      std::wstring want = t;
      auto upper = [](std::wstring x) {
        for (auto& c : x) c = wchar_t(std::towupper(c));
        return x;
      };
      std::wstring w = upper(want);
      for (int k = 1; k <= n; ++k) {
        // wParam is the item before the first one tried, -1 to start at the top. The search wraps:
        // with four items and wParam 3 it begins at 0.
        int i = (int(wp) + k + n) % n;
        std::wstring it = upper(s->items[size_t(i)].text);
        // Both sides are upper-cased, so case does not matter. The exact form needs the whole text
        // to match; the other two accept an item that begins with the wanted text.
        bool match = msg == CB_FINDSTRINGEXACT ? it == w : it.compare(0, w.size(), w) == 0;
        if (match) {
          if (msg == CB_SELECTSTRING) {
            s->sel = i;
            InvalidateRect(h, nullptr, FALSE);
          }
          return i;
        }
      }
      return CB_ERR;
    }
    case CB_SHOWDROPDOWN:
      if (wp) Drop(h);
      else Close(h, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return s->list != nullptr;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

namespace win32::windows {
void RegisterComboBoxClass() {
  RegisterControl(L"COMBOBOX", ComboProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
  // Drop creates its popup by this class name, so the two must agree.
  RegisterControl(L"ComboLBox", ListProc, CS_SAVEBITS | CS_DBLCLKS);
}
}  // namespace win32::windows
