// EDIT: one line of text (several with ES_MULTILINE, kept as text) with a caret and
// a selection, a limit, read-only and number-only forms, undo of the last change,
// and cut, copy and paste through the clipboard. WM_CHAR changes the text first;
// the parent hears of it afterwards (EN_UPDATE, then EN_CHANGE). ES_NUMBER refuses
// typed characters that are not digits, but not pasted text.
#include <cwctype>

#include "platform/win32/clipboard.h"
#include "platform/win32/ctl_common.h"

using namespace win32::windows;

namespace {

// Holds an edit control's text as a string and changes it in answer to keys, mouse, clipboard and
// EM_ messages. EditProc sends typing, pasting, cutting and clearing through Replace, which swaps
// the selected range for new text, applies the limit and tells the parent; deleting is a
// replacement with nothing. Anchor and caret are indexes that must stay within the text, and Range
// puts them in order before text is cut or drawn. WM_SETTEXT and undo set the text directly, so
// they reset both indexes themselves.
struct EditState : WindowExtra {
  HFONT font = nullptr;
  std::wstring text;
  size_t anchor = 0, caret = 0;  // the selection runs between them
  size_t limit = 30000;
  bool modified = false;
  bool focused = false;
  std::wstring undoText;
  bool canUndo = false;
  bool mouseSelecting = false;
};

// The caret lies before the anchor after selecting backwards. Anchor 5 and caret 2 give a = 2 and
// b = 5, which covers characters 2 to 4; b itself is not included.
void Range(const EditState& s, size_t& a, size_t& b) {
  a = std::min(s.anchor, s.caret);
  b = std::max(s.anchor, s.caret);
}

// Replaces the selection; false when nothing fits under the limit.
bool Replace(HWND h, EditState& s, std::wstring with, bool notify, bool undoable) {
  // ES_READONLY is not looked at here; the typing, paste, cut and clear paths test it before they
  // call.
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  if (style & ES_UPPERCASE)
    for (auto& c : with) c = wchar_t(std::towupper(c));
  if (style & ES_LOWERCASE)
    for (auto& c : with) c = wchar_t(std::towlower(c));
  if (!(style & ES_MULTILINE)) {
    // One line: the text stops at the first line break.
    size_t cut = with.find_first_of(L"\r\n");
    if (cut != std::wstring::npos) with.resize(cut);
  }
  size_t a, b;
  Range(s, a, b);
  // The selected characters are about to go, so they count as free. With limit 10, 8 characters
  // and 3 of them selected, 5 remain and 5 more fit. The comparison comes first because the
  // subtraction is unsigned and would wrap when the text is already over the limit.
  size_t room = s.limit > s.text.size() - (b - a) ? s.limit - (s.text.size() - (b - a)) : 0;
  // From here on false means the limit cut something, even if part of the text still goes in. Text
  // dropped after a line break does not count.
  bool truncated = with.size() > room;
  if (truncated) with.resize(room);
  // Nothing to insert and nothing to remove: the undo text and the modified flag stay as they
  // were.
  if (with.empty() && a == b) {
    if (truncated && notify) NotifyParent(h, EN_MAXTEXT);
    return !truncated;
  }
  if (undoable) {
    // The whole earlier text is kept, so there is a single undo step.
    s.undoText = s.text;
    s.canUndo = true;
  }
  s.text.replace(a, b - a, with);
  s.anchor = s.caret = a + with.size();
  s.modified = true;
  if (notify) {
    NotifyParent(h, EN_UPDATE);
    InvalidateRect(h, nullptr, TRUE);
    NotifyParent(h, EN_CHANGE);
    if (truncated) NotifyParent(h, EN_MAXTEXT);
  } else {
    InvalidateRect(h, nullptr, TRUE);
  }
  return !truncated;
}

void Copy(HWND h, EditState& s) {
  size_t a, b;
  Range(s, a, b);
  // Leaves the clipboard untouched when nothing is selected, and keeps password text out of it.
  if (a == b || (GetWindowLongW(h, GWL_STYLE) & ES_PASSWORD)) return;
  std::wstring part = s.text.substr(a, b - a);
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  // One more character for the NUL. The block has to be movable and is unlocked before it is
  // handed over; after that it belongs to the clipboard.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (part.size() + 1) * sizeof(wchar_t));
  if (auto* p = static_cast<wchar_t*>(GlobalLock(g))) {
    std::wmemcpy(p, part.c_str(), part.size() + 1);
    GlobalUnlock(g);
    SetClipboardData(CF_UNICODETEXT, g);
  }
  CloseClipboard();
}

void Paste(HWND h, EditState& s) {
  if (GetWindowLongW(h, GWL_STYLE) & ES_READONLY) return;
  if (!OpenClipboard(h)) return;
  std::wstring text;
  if (HGLOBAL g = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(g))) {
      // The block's size bounds the search for the NUL, so data without one is read only to its
      // end.
      size_t max = GlobalSize(g) / sizeof(wchar_t);
      size_t n = 0;
      while (n < max && p[n]) ++n;
      text.assign(p, n);
      GlobalUnlock(g);
    }
  }
  // Closed before Replace, which runs the parent's handlers; they may want to open the clipboard
  // themselves.
  CloseClipboard();
  if (!text.empty()) Replace(h, s, text, true, true);
}

int TextWidth(HWND h, const std::wstring& t) {
  HDC hdc = GetDC(h);
  // Picks the font just as PrepareDc does for painting; with another one, clicks and the highlight
  // would not line up with the drawn text.
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(hdc, f ? static_cast<HGDIOBJ>(f) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE sz{};
  GetTextExtentPoint32W(hdc, t.c_str(), int(t.size()), &sz);
  SelectObject(hdc, old);
  ReleaseDC(h, hdc);
  return sz.cx;
}

std::wstring Shown(HWND h, const EditState& s) {
  // One star for each character, so an index into the shown text is also an index into the real
  // text.
  if (GetWindowLongW(h, GWL_STYLE) & ES_PASSWORD) return std::wstring(s.text.size(), L'*');
  return s.text;
}

size_t PositionAt(HWND h, const EditState& s, int x) {
  std::wstring shown = Shown(h, s);
  // Takes off the left inset that Paint gives the text.
  x -= 2;
  for (size_t i = 0; i < shown.size(); ++i) {
    // The middle of each character decides on which side the caret goes. With characters 8 wide, a
    // click at x = 7 becomes 5, which is past the first middle (4) but before the second (12), so
    // the result is 1.
    int mid = (TextWidth(h, shown.substr(0, i)) + TextWidth(h, shown.substr(0, i + 1))) / 2;
    if (x < mid) return i;
  }
  return shown.size();
}

void Paint(HWND h, HDC hdc) {
  EditState* s = ControlState<EditState>(h);
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  // A disabled control is coloured like a read-only one.
  bool readOnly = (style & ES_READONLY) || !IsWindowEnabled(h);
  HBRUSH bk = PrepareDc(h, hdc, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  RECT r;
  GetClientRect(h, &r);
  FillRect(hdc, &r, bk);
  if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(hdc, TRANSPARENT);
  std::wstring shown = Shown(h, *s);
  RECT tr = r;
  InflateRect(&tr, -2, -1);
  UINT fmt = DT_NOPREFIX | ((style & ES_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER));
  if ((style & 3) == ES_CENTER) fmt |= DT_CENTER;
  if ((style & 3) == ES_RIGHT) fmt |= DT_RIGHT;
  DrawTextW(hdc, shown.c_str(), int(shown.size()), &tr, fmt);
  size_t a, b;
  Range(*s, a, b);
  // The highlight is placed by measuring from the left edge, which is right only for a single line
  // of left-aligned text, so other layouts go without it.
  if (s->focused && a != b && !(style & ES_MULTILINE) && (fmt & (DT_CENTER | DT_RIGHT)) == 0) {
    // The selection in the highlight colours.
    RECT sel = tr;
    // The selected part is drawn a second time over the normal text, at the width of the text
    // before it.
    sel.left = tr.left + TextWidth(h, shown.substr(0, a));
    sel.right = tr.left + TextWidth(h, shown.substr(0, b));
    FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    std::wstring part = shown.substr(a, b - a);
    DrawTextW(hdc, part.c_str(), int(part.size()), &sel, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  }
}

bool IsWordChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  EditState* s = ControlState<EditState>(h);
  if (!s) return DefWindowProcW(h, msg, wp, lp);
  LRESULT result;
  if (FontMessage(h, s->font, msg, wp, lp, result)) return result;
  DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  bool readOnly = (style & ES_READONLY) != 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      // WM_GETTEXT answers from this copy, so the creation text has to be taken here. A name that
      // is really a resource number is no pointer and is skipped.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->text = cs->lpszName;
      s->anchor = s->caret = 0;
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_PAINT: PaintWith(h, wp, [&](HDC hdc) { Paint(h, hdc); }); return 0;
    case WM_PRINTCLIENT: Paint(h, reinterpret_cast<HDC>(wp)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // Makes Enter reach the control as a line break instead of pressing the dialog's default
      // button.
      if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT: {
      auto* t = reinterpret_cast<LPCWSTR>(lp);
      s->text = t ? t : L"";
      // Old indexes could lie beyond the new text, and the saved undo text no longer belongs to
      // it.
      s->anchor = s->caret = 0;
      s->modified = false;
      s->canUndo = false;
      DefWindowProcW(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      // Setting the text from a program notifies too, so a parent that does it in its EN_CHANGE
      // handler comes straight back here and needs its own stop.
      NotifyParent(h, EN_UPDATE);
      NotifyParent(h, EN_CHANGE);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<LPWSTR>(lp);
      if (!out || wp == 0) return 0;
      size_t n = std::min(s->text.size(), size_t(wp) - 1);
      std::wmemcpy(out, s->text.data(), n);
      out[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(s->text.size());
    case WM_SETFOCUS:
      s->focused = true;
      CreateCaret(h, nullptr, 1, 13);
      ShowCaret(h);
      InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      DestroyCaret();
      InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      // Keeps the moves coming while the mouse drags outside the control.
      SetCapture(h);
      s->mouseSelecting = true;
      s->caret = PositionAt(h, *s, GET_X_LPARAM(lp));
      // With Shift the old anchor stays and the selection stretches to the click.
      if (!(wp & MK_SHIFT)) s->anchor = s->caret;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (s->mouseSelecting) {
        s->caret = PositionAt(h, *s, GET_X_LPARAM(lp));
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->mouseSelecting) {
        s->mouseSelecting = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      // The word under the mouse.
      size_t p = PositionAt(h, *s, GET_X_LPARAM(lp));
      // Grows from the click in both directions over letters, digits and underscores. In "ab cd" a
      // position of 4 gives 3 to 5, the word "cd"; between two non-word characters the selection
      // is empty.
      size_t a = p, b = p;
      while (a > 0 && IsWordChar(s->text[a - 1])) --a;
      while (b < s->text.size() && IsWordChar(s->text[b])) ++b;
      s->anchor = a;
      s->caret = b;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    // The drag ends even if another window took the capture and no button release arrives.
    case WM_CAPTURECHANGED: s->mouseSelecting = false; return 0;
    case WM_KEYDOWN: {
      bool shift = GetKeyState(VK_SHIFT) & 0x8000, ctrl = GetKeyState(VK_CONTROL) & 0x8000;
      size_t n = s->text.size();
      // Moves the caret; without Shift the anchor follows, which removes the selection.
      auto move = [&](size_t to) {
        s->caret = to;
        if (!shift) s->anchor = to;
        InvalidateRect(h, nullptr, FALSE);
      };
      switch (wp) {
        case VK_LEFT:
          // With a selection and no Shift, the arrow goes to that end of it instead of stepping:
          // anchor 2 and caret 5 give 2 for Left and 5 for Right.
          if (!shift && s->anchor != s->caret) move(std::min(s->anchor, s->caret));
          else move(s->caret ? s->caret - 1 : 0);
          return 0;
        case VK_RIGHT:
          if (!shift && s->anchor != s->caret) move(std::max(s->anchor, s->caret));
          else move(std::min(n, s->caret + 1));
          return 0;
        case VK_HOME: move(0); return 0;
        case VK_END: move(n); return 0;
        case VK_DELETE:
          if (readOnly) return 0;
          // Shift+Delete cuts: the selection is copied before it is removed.
          if (shift) {
            Copy(h, *s);
          }
          // With nothing selected the next character is selected first, so that Replace with an
          // empty text deletes it; at the end of the text nothing happens.
          if (s->anchor == s->caret && s->caret < n) s->caret++;
          Replace(h, *s, L"", true, true);
          return 0;
        case VK_INSERT:
          if (ctrl) Copy(h, *s);
          else if (shift) Paste(h, *s);
          return 0;
        default: return 0;
      }
    }
    case WM_CHAR: {
      wchar_t c = wchar_t(wp);
      // The control codes come before the read-only test, so selecting all and copying still work
      // in a read-only control.
      switch (c) {
        case 0x01: s->anchor = 0; s->caret = s->text.size(); InvalidateRect(h, nullptr, FALSE); return 0;  // Ctrl+A
        case 0x03: Copy(h, *s); return 0;                                                                     // Ctrl+C
        case 0x16: Paste(h, *s); return 0;                                                                    // Ctrl+V
        case 0x18:                                                                                            // Ctrl+X
          if (!readOnly) {
            Copy(h, *s);
            Replace(h, *s, L"", true, true);
          }
          return 0;
        case 0x1A: SendMessageW(h, EM_UNDO, 0, 0); return 0;  // Ctrl+Z
        default: break;
      }
      if (readOnly) {
        MessageBeep(0);
        return 0;
      }
      if (c == L'\b') {
        // Selects the character before the caret for Replace to delete; at the start of the text
        // nothing happens.
        if (s->anchor == s->caret && s->caret > 0) s->caret--;
        Replace(h, *s, L"", true, true);
        return 0;
      }
      // Other control characters are dropped. Enter and Tab get through only in a multi-line
      // control.
      if (c < 0x20 && !(c == L'\r' && (style & ES_MULTILINE)) && c != L'\t') return 0;
      if (c == L'\t' && !(style & ES_MULTILINE)) return 0;
      if ((style & ES_NUMBER) && !(c >= L'0' && c <= L'9')) {
        MessageBeep(0);  // typed non-digits are refused; pasted text is not checked
        return 0;
      }
      // Line breaks are stored as two characters, which count as two against the limit.
      std::wstring ins = c == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, c);
      if (!Replace(h, *s, ins, true, true)) MessageBeep(0);
      return 0;
    }
    case WM_CUT:
      if (!readOnly) {
        Copy(h, *s);
        Replace(h, *s, L"", true, true);
      }
      return 0;
    case WM_COPY: Copy(h, *s); return 0;
    case WM_PASTE: Paste(h, *s); return 0;
    case WM_CLEAR:
      if (!readOnly) Replace(h, *s, L"", true, true);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!s->canUndo) return FALSE;
      // The swap keeps the newer text, so a second undo brings it back.
      std::swap(s->text, s->undoText);
      s->anchor = s->caret = s->text.size();
      InvalidateRect(h, nullptr, TRUE);
      NotifyParent(h, EN_UPDATE);
      NotifyParent(h, EN_CHANGE);
      return TRUE;
    case EM_CANUNDO: return s->canUndo;
    case EM_GETSEL: {
      size_t a, b;
      Range(*s, a, b);
      if (wp) *reinterpret_cast<DWORD*>(wp) = DWORD(a);
      if (lp) *reinterpret_cast<DWORD*>(lp) = DWORD(b);
      // The return value has 16 bits for each end and is capped at 65535; the pointers receive the
      // full positions.
      return MAKELRESULT(std::min<size_t>(a, 0xFFFF), std::min<size_t>(b, 0xFFFF));
    }
    case EM_SETSEL: {
      // Cast through int so that a -1 sent by the caller is read as negative.
      long a = long(int(wp)), b = long(int(lp));
      size_t n = s->text.size();
      if (a < 0) {
        // -1 as the start removes the selection, leaving the caret where it is.
        s->anchor = s->caret;
      } else {
        s->anchor = std::min<size_t>(size_t(a), n);
        // A negative end means the end of the text, so 0 and -1 select everything. Ends past the
        // text are pulled back: 2 and 100 in a text of 5 give 2 and 5.
        s->caret = b < 0 ? n : std::min<size_t>(size_t(b), n);
      }
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case EM_REPLACESEL: {
      auto* t = reinterpret_cast<LPCWSTR>(lp);
      // A null text just removes the selection. wParam tells whether the earlier text is saved for
      // undo.
      Replace(h, *s, t ? t : L"", true, wp != 0);
      return 0;
    }
    case EM_LIMITTEXT:
      // 0 asks for the largest limit. Text already longer is not cut; the limit acts on later
      // replacements.
      s->limit = wp ? size_t(wp) : size_t(0x7FFFFFFE);
      return 0;
    case EM_GETLIMITTEXT: return LRESULT(s->limit);
    case EM_GETMODIFY: return s->modified;
    case EM_SETMODIFY: s->modified = wp != 0; return 0;
    case EM_SETREADONLY:
      SetWindowLongW(h, GWL_STYLE, wp ? LONG(style | ES_READONLY) : LONG(style & ~DWORD(ES_READONLY)));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case EM_GETLINECOUNT: {
      // Counts stored line breaks, not lines wrapped on screen: an empty text has 1 line and
      // "a\r\nb" has 2.
      LRESULT lines = 1;
      for (wchar_t c : s->text) lines += c == L'\n';
      return lines;
    }
    case EM_GETRECT:
      if (lp) {
        GetClientRect(h, reinterpret_cast<RECT*>(lp));
        // The same inset that Paint uses for the text.
        InflateRect(reinterpret_cast<RECT*>(lp), -2, -1);
      }
      return 0;
    case EM_SCROLLCARET: return TRUE;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

namespace win32::windows {
// CS_DBLCLKS is needed for selecting a word by double-click.
void RegisterEditClass() { RegisterControl(L"EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM); }
}  // namespace win32::windows
