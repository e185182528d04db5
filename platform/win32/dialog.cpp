// Dialogs from templates: creation in dialog units, the dialog procedure's
// protocol (DefDlgProcW), the keyboard of IsDialogMessageW and the modal loop.
#include "platform/win32/dialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/controls.h"
#include "platform/win32/icons.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/wm_internal.h"

using namespace win32::windows;

namespace {

// The window owns this through its dialog member from CreateFromTemplate on, and StateOf finds it
// by handle. Messages sent while the window is still being created reach DefDlgProcW without it.
struct DialogState : WindowExtra {
  ~DialogState() override {
    if (font && ownsFont) DeleteObject(font);
  }
  HFONT font = nullptr;
  bool ownsFont = false;
  // Pixels covered by 4 horizontal and 8 vertical dialog units, measured by BaseUnits.
  int baseX = 6, baseY = 13;
  bool modal = false;
  // Set by EndDialog and polled by the modal loop, which then destroys the window; EndDialog
  // itself leaves it in place.
  bool ended = false;
  INT_PTR result = 0;
  // The control that gets the focus back on activation. It may be gone by then, so it is checked
  // with IsWindow and IsChild before use.
  HWND lastFocus = nullptr;
  // 0 means that none was set, and DM_GETDEFID then searches the children for a default push
  // button.
  int defId = 0;
  HWND ownerToEnable = nullptr;  // a modal dialog's owner, enabled again as the dialog ends
};

// Null for an unknown handle or a window without dialog state. The lock covers only the lookup,
// not the use of the returned pointer.
DialogState* StateOf(HWND h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(h);
  return w ? dynamic_cast<DialogState*>(w->dialog.get()) : nullptr;
}

// A text or a number (0xFFFF, n) in the template; reads are byte-wise, so the
// template needs no alignment.
struct SzOrOrd {
  bool isOrd = false;
  WORD ord = 0;
  std::wstring text;
};

// The first read past the end turns ok false for good. Such a read yields zero, which also ends a
// text in Str.
struct Reader {
  const BYTE* p;
  const BYTE* end;
  bool ok = true;
  template <class T>
  T Get() {
    T v{};
    if (p + sizeof(T) > end) {
      ok = false;
      return v;
    }
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
  }
  SzOrOrd Str() {
    SzOrOrd s;
    wchar_t c = Get<wchar_t>();
    if (c == 0xFFFF) {
      s.isOrd = true;
      s.ord = WORD(Get<wchar_t>());
      return s;
    }
    while (ok && c) {
      s.text += c;
      c = Get<wchar_t>();
    }
    return s;
  }
  // Padding counts from the template's start, not from the memory address. A 26-byte header with
  // three empty 4-byte texts ends at offset 38, so the first item begins at 40.
  void Align(const BYTE* base) {
    while ((p - base) % 4) ++p;
  }
};

struct Item {
  DLGITEMTEMPLATEEX_HEAD head;
  SzOrOrd cls, title;
  std::vector<BYTE> data;
};

struct Parsed {
  DLGTEMPLATEEX_HEAD head{};
  SzOrOrd menu, cls, title;
  WORD pointSize = 0, weight = 0;
  BYTE italic = 0, charset = 0;
  std::wstring face;
  std::vector<Item> items;
};

// Accepts only the extended form, version 1. After a false result, out may be partly filled and is
// not to be used.
bool Parse(const void* tmpl, Parsed& out) {
  auto* base = static_cast<const BYTE*>(tmpl);
  // Templates are not sized by their callers; the reads stay within a generous bound.
  Reader r{base, base + (1 << 20)};
  out.head = r.Get<DLGTEMPLATEEX_HEAD>();
  if (out.head.signature != 0xFFFF || out.head.dlgVer != 1) return false;
  out.menu = r.Str();
  out.cls = r.Str();
  out.title = r.Str();
  if (out.head.style & DS_SETFONT) {
    out.pointSize = r.Get<WORD>();
    out.weight = r.Get<WORD>();
    out.italic = r.Get<BYTE>();
    out.charset = r.Get<BYTE>();
    out.face = r.Str().text;
  }
  // A failed read ends this loop whatever the item count says, and the partial item is given up
  // with the false result.
  for (int i = 0; i < out.head.cDlgItems && r.ok; ++i) {
    r.Align(base);
    Item it;
    it.head = r.Get<DLGITEMTEMPLATEEX_HEAD>();
    it.cls = r.Str();
    it.title = r.Str();
    WORD n = r.Get<WORD>();
    for (WORD k = 0; k < n && r.ok; ++k) it.data.push_back(r.Get<BYTE>());
    out.items.push_back(std::move(it));
  }
  return r.ok;
}

// The result may point into keep, so keep has to outlive it. Numbers 0x80 to 0x85 are the
// predefined control classes; others pass through as class atoms.
LPCWSTR ClassOf(const SzOrOrd& c, std::wstring& keep) {
  if (!c.isOrd) {
    keep = c.text;
    return keep.c_str();
  }
  switch (c.ord) {
    case 0x80: return L"BUTTON";
    case 0x81: return L"EDIT";
    case 0x82: return L"STATIC";
    case 0x83: return L"LISTBOX";
    case 0x84: return L"SCROLLBAR";
    case 0x85: return L"COMBOBOX";
    default: return MAKEINTRESOURCEW(c.ord);
  }
}

// Averages the width of the 52 letters with rounding: 338 pixels give 338 / 26 = 13, then (13 + 1)
// / 2 = 7. A null font measures the system font, and results that are not positive fall back to 6
// and 13.
void BaseUnits(HFONT font, int& x, int& y) {
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  SIZE s{};
  const wchar_t* letters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32W(hdc, letters, 52, &s);
  TEXTMETRICW tm{};
  GetTextMetricsW(hdc, &tm);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  x = (s.cx / 26 + 1) / 2;
  y = tm.tmHeight;
  if (x <= 0) x = 6;
  if (y <= 0) y = 13;
}

// Converts both edges instead of the size, so that controls which touch in dialog units also touch
// in pixels. With baseX 6, x 1 and cx 1 give a left edge of 2 (1.5 rounded) and a right edge of 3.
RECT Map(const DialogState& s, int x, int y, int cx, int cy) {
  return RECT{MulDiv(x, s.baseX, 4), MulDiv(y, s.baseY, 8), MulDiv(x + cx, s.baseX, 4), MulDiv(y + cy, s.baseY, 8)};
}

// Moves the focus as the dialog keyboard does: a control that reports DLGC_HASSETSEL gets its
// whole text selected. The state is looked up only after the messages, whose handlers may have
// destroyed the dialog.
void DlgSetFocus(HWND dialog, HWND control) {
  if (!control) return;
  UINT code = UINT(SendMessageW(control, WM_GETDLGCODE, 0, 0));
  SetFocus(control);
  if (code & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
  if (DialogState* s = StateOf(dialog)) s->lastFocus = control;
}

bool Candidate(HWND h, bool needTabStop) {
  // Reads the control's own style bits, so a control can qualify while its dialog is still hidden,
  // as it is when CreateFromTemplate picks the first focus.
  LONG style = GetWindowLongW(h, GWL_STYLE);
  if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) return false;
  return !needTabStop || (style & WS_TABSTOP);
}

// Lists controls in sibling order, depth first. A WS_EX_CONTROLPARENT container is replaced by its
// contents and is no stop itself; a hidden or disabled one is left out with all it holds.
void TabOrder(HWND parent, std::vector<HWND>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      if (IsWindowVisible(c) && IsWindowEnabled(c)) TabOrder(c, out);
    } else {
      out.push_back(c);
    }
  }
}

HWND CreateFromTemplate(HINSTANCE instance, const void* tmpl, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  Parsed t;
  if (!tmpl || !Parse(tmpl, t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto state = std::make_unique<DialogState>();
  HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (t.head.style & DS_SETFONT) {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A negative height asks for character height instead of cell height: 8 points at 96 dpi give
    // MulDiv(8, 96, 72) = 11, passed as -11.
    state->font = CreateFontW(-MulDiv(t.pointSize, dpi, 72), 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic, 0, 0,
                              t.charset, 0, 0, 0, 0, t.face.c_str());
    state->ownsFont = true;
  }
  // Has to follow the font's creation and precede the Map calls, which scale by these units.
  BaseUnits(state->font, state->baseX, state->baseY);
  DWORD style = t.head.style, ex = t.head.exStyle;
  if (style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
  // A dialog used as a page within another loses its caption, and the extended style lets TabOrder
  // descend into its controls.
  if (style & DS_CONTROL) {
    style &= ~DWORD(WS_CAPTION | WS_SYSMENU);
    ex |= WS_EX_CONTROLPARENT;
  }
  bool visible = (style & WS_VISIBLE) != 0;
  RECT r = Map(*state, t.head.x, t.head.y, t.head.cx, t.head.cy);
  // The template gives the client size; the frame, caption and menu are added around it.
  RECT client{0, 0, r.right - r.left, r.bottom - r.top};
  AdjustWindowRectEx(&client, style, !t.menu.isOrd && t.menu.text.empty() ? FALSE : TRUE, ex);
  int width = client.right - client.left, height = client.bottom - client.top;
  int x = r.left, y = r.top;
  // The template's position counts from the owner's client area here; with DS_ABSALIGN it stays in
  // screen coordinates.
  if (!(style & WS_CHILD) && owner && !(style & DS_ABSALIGN)) {
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    x += o.x;
    y += o.y;
  }
  // Replaces the position worked out above. A 400 pixel wide dialog in an area from 0 to 1920
  // starts at (1920 - 400) / 2 = 760.
  if (style & DS_CENTER) {
    RECT area;
    if (ownerTop) GetWindowRect(ownerTop, &area);
    else SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    x = area.left + ((area.right - area.left) - width) / 2;
    y = area.top + ((area.bottom - area.top) - height) / 2;
  }
  std::wstring clsKeep;
  LPCWSTR cls = (t.cls.isOrd || !t.cls.text.empty()) ? ClassOf(t.cls, clsKeep) : WC_DIALOG;
  HMENU menu = nullptr;
  if (t.menu.isOrd || !t.menu.text.empty())
    menu = LoadMenuW(instance, t.menu.isOrd ? MAKEINTRESOURCEW(t.menu.ord) : t.menu.text.c_str());
  // Created hidden even if the template asks for WS_VISIBLE, so that the controls exist and
  // WM_INITDIALOG has run before it is shown. A child dialog gets the owner itself as parent,
  // others the owner's top-level window.
  HWND h = CreateWindowExW(ex, cls, t.title.text.c_str(), style & ~DWORD(WS_VISIBLE), x, y, width, height,
                           (style & WS_CHILD) ? owner : ownerTop, menu, instance, nullptr);
  if (!h) return nullptr;
  // Stays usable after the move below, because the window then owns the same object.
  DialogState* s = state.get();
  s->modal = modal;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (Window* w = Find(h)) {
      w->dialog = std::move(state);
      w->font = s->font;
    }
  }
  // Set after creation, so the procedure gets none of the creation messages, but before
  // WM_INITDIALOG, which it has to receive.
  SetWindowLongPtrW(h, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (s->font) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
  for (const Item& it : t.items) {
    std::wstring keep;
    LPCWSTR ccls = ClassOf(it.cls, keep);
    RECT cr = Map(*s, it.head.x, it.head.y, it.head.cx, it.head.cy);
    std::wstring title = it.title.isOrd ? L"" : it.title.text;
    // The creation data lies in t, which ends with this function, so a control has to read it
    // while being created.
    HWND c = CreateWindowExW(it.head.exStyle | WS_EX_NOPARENTNOTIFY, ccls, title.c_str(), it.head.style | WS_CHILD,
                             cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top, h,
                             reinterpret_cast<HMENU>(uintptr_t(it.head.id)), instance,
                             it.data.empty() ? nullptr : const_cast<BYTE*>(it.data.data()));
    if (!c) {
      // With DS_NOFAILCREATE a control that cannot be created is left out; otherwise the whole
      // dialog is given up.
      if (t.head.style & DS_NOFAILCREATE) continue;
      DestroyWindow(h);
      return nullptr;
    }
    if (s->font) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
    // A numbered title of an icon static names the module's icon.
    if (it.title.isOrd && (it.head.style & SS_TYPEMASK) == SS_ICON && !it.cls.text.size() && it.cls.ord == 0x82)
      if (HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(it.title.ord)))
        SendMessageW(c, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  }
  HWND first = GetNextDlgTabItem(h, nullptr, FALSE);
  // A nonzero answer asks for the default focus; zero means that the procedure has placed the
  // focus itself. The first control is looked up again because the procedure may have hidden,
  // disabled or added some.
  if (SendMessageW(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(h)) {
    first = GetNextDlgTabItem(h, nullptr, FALSE);
    if (first) DlgSetFocus(h, first);
  }
  if (!IsWindow(h)) return nullptr;
  // A modal dialog that called EndDialog during WM_INITDIALOG is never shown, which avoids a
  // flash.
  if (visible && !(modal && StateOf(h) && StateOf(h)->ended)) {
    ShowWindow(h, SW_SHOWNORMAL);
    if (first && !GetFocus()) DlgSetFocus(h, first);
  }
  return h;
}

// Messages whose result is the dialog procedure's own return value, such as a brush for
// WM_CTLCOLOR messages, instead of the value stored in DWLP_MSGRESULT.
bool Special(UINT m) {
  return m == WM_INITDIALOG || (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) || m == 0x0037 /* QUERYDRAGICON */ ||
         m == 0x0039 /* COMPAREITEM */ || m == 0x002E /* VKEYTOITEM */ || m == 0x002F /* CHARTOITEM */;
}

bool IsPushButton(HWND h, UINT code) { return h && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)); }

}  // namespace

namespace win32::windows {

void RegisterDialogClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProcW;
  // The extra window bytes hold the DWLP_ values that DefDlgProcW reads and writes.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"#32770";
  // The number matches WC_DIALOG, the class used for templates that name none.
  RegisterSystemClass(wc, 0x8002);
}

// Finds the dialog at the root of the window's tree, and only a modeless one; a modal dialog gives
// null, as its own loop already calls IsDialogMessageW.
HWND DialogFor(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return nullptr;
  Window* root = Root(*w);
  auto* s = dynamic_cast<DialogState*>(root->dialog.get());
  return s && !s->modal ? root->handle : nullptr;
}

}  // namespace win32::windows

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  if (proc) {
    // Cleared before each call, so a procedure that returns TRUE without setting a result answers
    // 0 and not a value left from an earlier message.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(dialog, message, wParam, lParam);
    if (r) return Special(message) ? r : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    // The procedure may have destroyed the dialog, and then no default handling may touch it.
    if (!IsWindow(dialog)) return 0;
  }
  DialogState* s = StateOf(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      auto hdc = reinterpret_cast<HDC>(wParam);
      // Sent to the dialog itself so that its procedure can choose the brush.
      auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT r;
      GetClientRect(dialog, &r);
      FillRect(hdc, &r, brush);
      return 1;
    }
    case WM_CLOSE:
      // Closing becomes a Cancel command, and the dialog procedure decides whether the dialog
      // ends. Nothing is destroyed here.
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_ACTIVATE:
      if (!s) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(dialog, f)) s->lastFocus = f;
      } else {
        HWND f = IsWindow(s->lastFocus) && IsChild(dialog, s->lastFocus) ? s->lastFocus : GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (f) DlgSetFocus(dialog, f);
        else SetFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      if (s && IsWindow(s->lastFocus) && IsChild(dialog, s->lastFocus)) SetFocus(s->lastFocus);
      else if (HWND f = GetNextDlgTabItem(dialog, nullptr, FALSE)) DlgSetFocus(dialog, f);
      return 0;
    case WM_NEXTDLGCTL:
      // A nonzero low word means that wParam is the control to focus; otherwise wParam only gives
      // the direction, nonzero for the previous control.
      if (LOWORD(lParam)) DlgSetFocus(dialog, reinterpret_cast<HWND>(wParam));
      else DlgSetFocus(dialog, GetNextDlgTabItem(dialog, GetFocus(), wParam != 0));
      return 0;
    case DM_GETDEFID: {
      // The high word tells a real id from no answer: id 1 comes back as 0x534B0001.
      if (s && s->defId) return MAKELONG(s->defId, DC_HASDEFID);
      for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return MAKELONG(GetDlgCtrlID(c), DC_HASDEFID);
      return 0;
    }
    case DM_SETDEFID:
      if (s) {
        // The old default has to be found and restyled before defId changes, or two buttons would
        // look like the default. The dialog code checks keep the style change to push buttons.
        if (HWND old = GetDlgItem(dialog, s->defId ? s->defId : LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0))))
          if (SendMessageW(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) SendMessageW(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        s->defId = int(wParam);
        if (HWND now = GetDlgItem(dialog, s->defId))
          if (SendMessageW(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) SendMessageW(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      return TRUE;
    case WM_SETFONT:
      if (s) s->font = reinterpret_cast<HFONT>(wParam);
      {
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (Window* w = Find(dialog)) w->font = reinterpret_cast<HFONT>(wParam);
      }
      return 0;
    case WM_GETFONT: return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    default: break;
  }
  return DefWindowProcW(dialog, message, wParam, lParam);
}

// TRUE means that the message has been dealt with, including by ordinary dispatch at the end, so
// the caller must not dispatch it again.
BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    // The control is asked first which keys it wants. A wanted key leaves the switch and is
    // dispatched to it like any other message.
    UINT code = UINT(SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    HWND focus = GetFocus();
    switch (msg->wParam) {
      case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        DlgSetFocus(dialog, GetNextDlgTabItem(dialog, focus, (GetKeyState(VK_SHIFT) & 0x8000) != 0));
        return TRUE;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) break;
        HWND next = GetNextDlgGroupItem(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        if (next && next != focus) {
          DlgSetFocus(dialog, next);
          // Moving to an automatic radio button also selects it. The dialog code is checked too,
          // because the same low style bits mean other things in other classes.
          if ((GetWindowLongW(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
              (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessageW(next, BM_CLICK, 0, 0);
        }
        return TRUE;
      }
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        int id;
        // Enter presses the focused push button, else the dialog's default button, else IDOK. A
        // disabled target beeps and sends no command.
        UINT fcode = focus ? UINT(SendMessageW(focus, WM_GETDLGCODE, 0, 0)) : 0;
        if (IsPushButton(focus, fcode) && IsChild(dialog, focus)) {
          id = GetDlgCtrlID(focus);
        } else {
          LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
          id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        }
        HWND ctl = GetDlgItem(dialog, id);
        if (ctl && !IsWindowEnabled(ctl)) {
          MessageBeep(0);
          return TRUE;
        }
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
        return TRUE;
      }
      case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS) break;
        HWND ctl = GetDlgItem(dialog, IDCANCEL);
        if (ctl && !IsWindowEnabled(ctl)) {
          MessageBeep(0);
          return TRUE;
        }
        // The command goes out even if the dialog has no Cancel button; the control handle is then
        // null.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
        return TRUE;
      }
      default: break;
    }
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateFromTemplate(instance, tmpl, owner, proc, param, false);
}

namespace {
const void* FindTemplate(HINSTANCE instance, LPCWSTR name) {
  HRSRC r = FindResourceW(instance, name, RT_DIALOG);
  if (!r) return nullptr;
  HGLOBAL g = LoadResource(instance, r);
  return g ? LockResource(g) : nullptr;
}
}  // namespace

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const void* t = FindTemplate(instance, name);
  if (!t) return nullptr;
  return CreateFromTemplate(instance, t, owner, proc, param, false);
}

// Returns -1 if the dialog cannot be created or its state is gone before the result is read.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // An owner that was already disabled is left so, since whoever disabled it has to enable it
  // again.
  bool reenable = ownerTop && IsWindowEnabled(ownerTop);
  if (reenable) EnableWindow(ownerTop, FALSE);
  HWND h = CreateFromTemplate(instance, tmpl, owner, proc, param, true);
  if (!h) {
    if (reenable) EnableWindow(ownerTop, TRUE);
    return -1;
  }
  if (DialogState* s = StateOf(h); s && reenable) s->ownerToEnable = ownerTop;
  // Looks the state up on each call, so a dialog destroyed by its own procedure counts as ended.
  auto ended = [h] {
    DialogState* s = StateOf(h);
    return !s || s->ended;
  };
  if (!ended()) {
    if (!IsWindowVisible(h)) ShowWindow(h, SW_SHOWNORMAL);
    UpdateWindow(h);
  }
  RunModalLoop(win32::testhooks::IdleLoop::Dialog, h, ended, [h](MSG& m) { return IsDialogMessageW(h, &m) != FALSE; });
  if (!ended()) {
    // Nothing more will happen: the dialog ends as its Cancel would end it.
    SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(h, IDCANCEL)));
    if (!ended()) EndDialog(h, IDCANCEL);
  }
  DialogState* s = StateOf(h);
  // Read before DestroyWindow, because the result is kept in the window's state.
  INT_PTR result = s ? s->result : -1;
  // Covers the paths on which EndDialog did not enable the owner, such as a call during
  // WM_INITDIALOG, before ownerToEnable was set.
  if (reenable && !IsWindowEnabled(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (IsWindow(h)) {
    if (ownerTop && GetActiveWindow() == h) SetActiveWindow(ownerTop);
    DestroyWindow(h);
  }
  return result;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const void* t = FindTemplate(instance, name);
  if (!t) return -1;
  return DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(t), owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* s = StateOf(dialog);
  if (!s) return FALSE;
  s->ended = true;
  s->result = result;
  // A modeless dialog only records the result; it is neither hidden nor destroyed here.
  if (s->modal) {
    // The owner comes back first, so that it takes the activation over.
    if (s->ownerToEnable && IsWindow(s->ownerToEnable)) EnableWindow(s->ownerToEnable, TRUE);
    ShowWindow(dialog, SW_HIDE);
  }
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogState* s = StateOf(dialog);
  if (!s || !rect) return FALSE;
  *rect = Map(*s, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  int x, y;
  BaseUnits(nullptr, x, y);
  return MAKELONG(x, y);
}

// Tries each entry once, the starting control last, and returns control unchanged if none can take
// the focus.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all;
  TabOrder(dialog, all);
  if (all.empty()) return nullptr;
  auto it = std::find(all.begin(), all.end(), control);
  int n = int(all.size());
  // An unknown or null control starts just outside the list: forward, n - 1 makes index 0 the
  // first try; backward, 0 makes it n - 1.
  int start = it == all.end() ? (previous ? 0 : n - 1) : int(it - all.begin());
  for (int k = 1; k <= n; ++k) {
    // Adding n before the second remainder is needed because % keeps the sign: with n 4, start 0
    // and k 1 backward, -1 becomes 3.
    int i = ((start + (previous ? -k : k)) % n + n) % n;
    if (Candidate(all[i], true)) return all[i];
  }
  return control;
}

// Moves within the run of siblings that begins at a WS_GROUP control and ends before the next one,
// wrapping at both ends. WS_TABSTOP is not required, since arrow keys also reach the controls that
// Tab skips.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!control || !IsChild(dialog, control)) return GetNextDlgTabItem(dialog, nullptr, FALSE);
  std::vector<HWND> sib;
  for (HWND c = GetWindow(control, GW_HWNDFIRST); c; c = GetWindow(c, GW_HWNDNEXT)) sib.push_back(c);
  int i = int(std::find(sib.begin(), sib.end(), control) - sib.begin());
  int first = i;
  while (first > 0 && !(GetWindowLongW(sib[first], GWL_STYLE) & WS_GROUP)) --first;
  int last = i + 1;
  while (last < int(sib.size()) && !(GetWindowLongW(sib[last], GWL_STYLE) & WS_GROUP)) ++last;
  int n = last - first;
  for (int k = 1; k < n; ++k) {
    // With groups starting at 0 and 3, moving forward from 2 gives first 0 and n 3, so (2 + 1) % 3
    // leads back to 0.
    int j = first + (((i - first) + (previous ? -k : k)) % n + n) % n;
    if (Candidate(sib[j], false)) return sib[j];
  }
  return control;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { return SetWindowTextW(GetDlgItem(dialog, id), text); }
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int max) {
  return UINT(GetWindowTextW(GetDlgItem(dialog, id), text, max));
}
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits print differently: 4294967295 becomes -1 when signed.
  std::wstring s = isSigned ? std::to_wstring(int(value)) : std::to_wstring(value);
  return SetDlgItemTextW(dialog, id, s.c_str());
}
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  wchar_t buf[64] = {};
  GetDlgItemTextW(dialog, id, buf, 64);
  wchar_t* end = nullptr;
  long long v = isSigned ? std::wcstoll(buf, &end, 10) : (long long)std::wcstoull(buf, &end, 10);
  // The whole text has to be a number in range, so an empty text or "12a" fails. An unsigned "-5"
  // wraps in wcstoull, turns negative in the cast and is refused.
  bool ok = end != buf && *end == 0 && v >= (isSigned ? INT32_MIN : 0) && v <= (isSigned ? INT32_MAX : UINT32_MAX);
  if (translated) *translated = ok;
  // 0 can be a value or a failure; only translated tells them apart.
  return ok ? UINT(v) : 0;
}
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessageW(c, message, wParam, lParam) : 0;
}
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return FALSE;
  SendMessageW(c, BM_SETCHECK, check, 0);
  return TRUE;
}
UINT IsDlgButtonChecked(HWND dialog, int id) { return UINT(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0)); }
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Ids without a control are passed over, and a check outside the range clears every button in
  // it.
  for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}
