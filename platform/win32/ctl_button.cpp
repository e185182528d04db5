// BUTTON: push buttons (default ones drawn with a dark frame), check boxes (also
// BS_PUSHLIKE), radio buttons with automatic groups bounded by WS_GROUP, group boxes
// and owner-drawn buttons. A click is a press and a release over the button.
#include "platform/win32/ctl_common.h"

using namespace win32::windows;

namespace {

// Draws a BUTTON window and turns mouse, space key and BM_CLICK input into BN_CLICKED for the
// parent. ButtonProc keeps one ButtonState per window; the mouse and key paths use SetPushed for
// the look and end in Clicked, which updates the check of the automatic types before it tells the
// parent. Check changes travel as BM_SETCHECK to the button itself, so changes by the user and by
// the program share one path. The type is read from the style on each message, so BM_SETSTYLE can
// turn one kind of button into another while it lives.
struct ButtonState : WindowExtra {
  HFONT font = nullptr;
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // pressed with the mouse, capture held
  HANDLE image = nullptr;
};

// The type is a number held in the low style bits, not a set of flags, so it is compared for
// equality.
UINT Type(HWND h) { return UINT(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK; }
bool IsCheck(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

void Paint(HWND h, HDC hdc) {
  ButtonState* s = ControlState<ButtonState>(h);
  if (!s) return;
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  UINT t = style & BS_TYPEMASK;
  RECT r;
  GetClientRect(h, &r);
  bool enabled = IsWindowEnabled(h);
  if (t == BS_OWNERDRAW) {
    // The parent draws the whole button and learns its state from this structure. Without a parent
    // nothing is drawn.
    DRAWITEMSTRUCT dis{ODT_BUTTON, UINT(GetDlgCtrlID(h)), 0, ODA_DRAWENTIRE,
                       UINT((s->pushed ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED) | (s->focused ? ODS_FOCUS : 0)),
                       h, hdc, r, 0};
    if (HWND p = ParentOf(h)) SendMessageW(p, WM_DRAWITEM, WPARAM(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // Of what the parent sets up in answer, the brush is what counts: the text colour and background
  // mode are overwritten below, and push buttons fill with the button face instead.
  HBRUSH bk = PrepareDc(h, hdc, t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  wchar_t text[512] = {};
  GetWindowTextW(h, text, 512);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  bool pushLike = (style & BS_PUSHLIKE) && (IsCheck(t) || IsRadio(t));
  if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || pushLike) {
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT e = r;
    // A push-like check box or radio button stays sunken while checked, even when nothing presses
    // it.
    bool down = s->pushed || (pushLike && s->check == BST_CHECKED);
    if (t == BS_DEFPUSHBUTTON) {
      FrameRect(hdc, &e, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&e, -1, -1);
    }
    DrawEdge(hdc, &e, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT tr = r;
    if (down) OffsetRect(&tr, 1, 1);
    DrawTextW(hdc, text, -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (s->focused) {
      RECT f = r;
      InflateRect(&f, -4, -4);
      DrawFocusRect(hdc, &f);
    }
    return;
  }
  FillRect(hdc, &r, bk);
  if (t == BS_GROUPBOX) {
    SIZE sz{};
    GetTextExtentPoint32W(hdc, text, int(wcslen(text)), &sz);
    // The frame starts half a text line down so that the caption sits across its top edge: with
    // text 16 high it starts at 8.
    RECT frame{r.left, r.top + sz.cy / 2, r.right, r.bottom};
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    if (text[0]) {
      // Filling this strip cuts a gap in the frame, with 2 pixels free on each side of the
      // caption.
      RECT tr{r.left + 8, r.top, r.left + 12 + sz.cx, r.top + sz.cy};
      FillRect(hdc, &tr, bk);
      tr.left += 2;
      DrawTextW(hdc, text, -1, &tr, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    return;
  }
  // Check box or radio button: the box at the left (right with BS_LEFTTEXT), then the text.
  int box = GetSystemMetrics(SM_CXMENUCHECK) - 2;
  bool leftText = (style & BS_LEFTTEXT) != 0;
  // Centres the box in the height: a box of 13 in a row of 20 starts at 3.
  RECT b{leftText ? r.right - box : r.left, r.top + (r.bottom - r.top - box) / 2, 0, 0};
  b.right = b.left + box;
  b.bottom = b.top + box;
  UINT state = (IsRadio(t) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (s->check ? DFCS_CHECKED : 0) |
               (s->pushed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
  DrawFrameControl(hdc, &b, DFC_BUTTON, state);
  RECT tr = r;
  if (leftText) tr.right = b.left - 4;
  else tr.left = b.right + 4;
  DrawTextW(hdc, text, -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (s->focused) {
    SIZE sz{};
    GetTextExtentPoint32W(hdc, text, int(wcslen(text)), &sz);
    // The focus frame surrounds the text, not the control: text 16 high in a row of 20 gives a
    // frame from 1 to 19.
    RECT f{tr.left - 1, tr.top + (tr.bottom - tr.top - sz.cy) / 2 - 1, tr.left + sz.cx + 1, 0};
    f.bottom = f.top + sz.cy + 2;
    DrawFocusRect(hdc, &f);
  }
}

// Unchecks the other automatic radio buttons of the group.
void CheckInGroup(HWND h) {
  HWND parent = ParentOf(h);
  if (!parent) return;
  std::vector<HWND> sib;
  for (HWND c = GetWindow(h, GW_HWNDFIRST); c; c = GetWindow(c, GW_HWNDNEXT)) sib.push_back(c);
  // Walking back stops on the button that carries WS_GROUP, which belongs to the group; walking
  // forward stops before the next one. For siblings A (WS_GROUP), B, C, D (WS_GROUP) and h = C,
  // first is 0 and last is 3, so A and B are looked at.
  int i = int(std::find(sib.begin(), sib.end(), h) - sib.begin());
  int first = i;
  while (first > 0 && !(GetWindowLongW(sib[first], GWL_STYLE) & WS_GROUP)) --first;
  int last = i + 1;
  while (last < int(sib.size()) && !(GetWindowLongW(sib[last], GWL_STYLE) & WS_GROUP)) ++last;
  // Siblings can be of other classes, whose low style bits mean something else, so the dialog code
  // is asked before the type is compared.
  for (int k = first; k < last; ++k)
    if (sib[k] != h && (SendMessageW(sib[k], WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
        Type(sib[k]) == BS_AUTORADIOBUTTON)
      SendMessageW(sib[k], BM_SETCHECK, BST_UNCHECKED, 0);
}

// The check changes before BN_CLICKED goes out, so a handler that asks BM_GETCHECK gets the new
// value. Plain BS_CHECKBOX and BS_RADIOBUTTON change nothing here; their parent has to set the
// check. Three-state boxes cycle 0, 1, 2 and back to 0.
void Clicked(HWND h) {
  ButtonState* s = ControlState<ButtonState>(h);
  UINT t = Type(h);
  if (t == BS_AUTOCHECKBOX) SendMessageW(h, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  else if (t == BS_AUTO3STATE) SendMessageW(h, BM_SETCHECK, (s->check + 1) % 3, 0);
  else if (t == BS_AUTORADIOBUTTON) {
    SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
    CheckInGroup(h);
  }
  NotifyParent(h, BN_CLICKED);
}

void SetPushed(HWND h, bool pushed) {
  ButtonState* s = ControlState<ButtonState>(h);
  // An unchanged state causes no repaint, which matters for mouse moves and repeated key-down
  // messages.
  if (s->pushed == pushed) return;
  s->pushed = pushed;
  InvalidateRect(h, nullptr, FALSE);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  ButtonState* s = ControlState<ButtonState>(h);
  if (!s) return DefWindowProcW(h, msg, wp, lp);
  LRESULT result;
  if (FontMessage(h, s->font, msg, wp, lp, result)) return result;
  UINT t = Type(h);
  switch (msg) {
    case WM_PAINT: PaintWith(h, wp, [&](HDC hdc) { Paint(h, hdc); }); return 0;
    case WM_PRINTCLIENT: Paint(h, reinterpret_cast<HDC>(wp)); return 0;
    // Paint covers the client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST:
      // Lets mouse input pass through the frame to the controls that lie inside it.
      if (t == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcW(h, msg, wp, lp);
    // Dialog handling uses these answers to find the default button and to recognise radio
    // buttons; CheckInGroup relies on them too.
    case WM_GETDLGCODE:
      switch (t) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: case BS_OWNERDRAW: case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
      break;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcW(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (t == BS_GROUPBOX) return 0;
      // Other types treat the second press as a new one, so two quick clicks on a check box toggle
      // it twice.
      if (msg == WM_LBUTTONDBLCLK && (IsRadio(t) || t == BS_OWNERDRAW)) {
        NotifyParent(h, BN_DOUBLECLICKED);
        return 0;
      }
      // Capture brings the moves and the release here even when the mouse has left the button.
      SetCapture(h);
      SetFocus(h);
      s->tracking = true;
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) {
        RECT r;
        GetClientRect(h, &r);
        // Dragging off the button raises it and dragging back presses it again, so pushed says at
        // release time whether the mouse is inside.
        SetPushed(h, PtInRect(&r, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s->tracking) return 0;
      // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be handled as a
      // cancelled press. The pushed flag is saved first because SetPushed clears it, and Clicked
      // comes last because it runs the parent's code.
      s->tracking = false;
      bool inside = s->pushed;
      SetPushed(h, false);
      ReleaseCapture();
      if (inside) Clicked(h);
      return 0;
    }
    // Another window took the capture: the press ends without a click.
    case WM_CAPTURECHANGED:
      if (s->tracking) {
        s->tracking = false;
        SetPushed(h, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE) SetPushed(h, true);
      return 0;
    case WM_KEYUP:
      // The click happens on release, and only if the press is still on; losing the focus in
      // between cancels it.
      if (wp == VK_SPACE && s->pushed) {
        SetPushed(h, false);
        Clicked(h);
      }
      return 0;
    case WM_SETFOCUS:
      s->focused = true;
      InvalidateRect(h, nullptr, FALSE);
      if (GetWindowLongW(h, GWL_STYLE) & BS_NOTIFY) NotifyParent(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      // Drops a press made with the space key. A mouse press is left alone, since its end is
      // decided by the capture.
      if (s->pushed && !s->tracking) SetPushed(h, false);
      InvalidateRect(h, nullptr, FALSE);
      if (GetWindowLongW(h, GWL_STYLE) & BS_NOTIFY) NotifyParent(h, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK: return s->check;
    case BM_SETCHECK:
      if (IsCheck(t) || IsRadio(t)) {
        UINT v = UINT(wp) & 3;
        // Two-state types have no third value, so they take it as checked.
        if (v == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) v = BST_CHECKED;
        if (v != s->check) {
          s->check = v;
          InvalidateRect(h, nullptr, FALSE);
        }
        // A checked radio button is the group's tab stop.
        if (IsRadio(t) && v == BST_CHECKED) {
          LONG st = GetWindowLongW(h, GWL_STYLE);
          if (!(st & WS_TABSTOP)) SetWindowLongW(h, GWL_STYLE, st | WS_TABSTOP);
        }
      }
      return 0;
    case BM_GETSTATE: return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(h, wp != 0); return 0;
    case BM_SETSTYLE: {
      LONG st = GetWindowLongW(h, GWL_STYLE);
      // Replaces only the low word, where the button styles are, and keeps the window styles:
      // 0x50010000 with wParam 1 becomes 0x50010001.
      SetWindowLongW(h, GWL_STYLE, (st & ~LONG(0xFFFF)) | LONG(wp & 0xFFFF));
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(h)) Clicked(h);
      return 0;
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
    case BM_SETIMAGE: {
      HANDLE old = s->image;
      // The earlier handle goes back to the caller; the control does not delete it.
      s->image = reinterpret_cast<HANDLE>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

namespace win32::windows {
// CS_DBLCLKS is what makes the double-click messages arrive, and the redraw styles repaint centred
// text after a size change.
void RegisterButtonClass() { RegisterControl(L"BUTTON", ButtonProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW); }
}  // namespace win32::windows
