/*
 * Turns window messages into state bits and paints the button from them. WindowProc hands a
 * message to its handler, the handler changes state_ through Set and calls Repaint, and the
 * WM_PAINT that follows draws whatever state_ then holds. Glyphs take a second path: SetGlyph
 * stores a bitmap and marks the cels dirty, and the next PaintFace rebuilds the strip. A mouse
 * press is tied to the capture and a space press to the focus, so losing either way of holding it
 * ends the press without a click.
 */
#include "platform/owl/glyphbutton.h"

#include <algorithm>

#include "platform/owl/uiparts.h"

namespace OWL {

TGlyphButton::TGlyphButton(TWindow* parent, int id, int kind, TModule* module)
    : TButton(parent, id, module), kind_(kind) {}

TGlyphButton::~TGlyphButton() = default;

// Changes only the given bits and does not repaint; a caller that wants the change seen calls
// Repaint afterwards.
void TGlyphButton::Set(UINT bits, bool on) { state_ = on ? (state_ | bits) : (state_ & ~bits); }

void TGlyphButton::Repaint() {
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

// A null or invalid bitmap clears the bit of that state, so PaintFace stops choosing its cel.
// Nothing is invalidated here: a button already on screen shows the new picture at its next paint.
void TGlyphButton::SetGlyph(TBitmap* bitmap, TGlyphType type) {
  switch (type) {
    case gtUp:
      up_.reset(bitmap);
      Set(biShowGlyph, up_ && up_->IsValid());
      break;
    case gtDown:
      down_.reset(bitmap);
      Set(biDownGlyph, down_ && down_->IsValid());
      break;
    case gtDisabled:
      disabled_.reset(bitmap);
      Set(biDisabledGlyph, disabled_ && disabled_->IsValid());
      break;
  }
  celsDirty_ = true;
}

void TGlyphButton::SetGlyph(const TModule& module, int resourceId, TGlyphType type) {
  SetGlyph(new TBitmap(module, MAKEINTRESOURCEW(resourceId)), type);
}

void TGlyphButton::BuildCelArray() {
  celArray_.reset();
  // Cleared before the early return, so that a button without an up glyph does not try again at
  // every paint; the next SetGlyph sets it again.
  celsDirty_ = false;
  if (!up_ || !up_->IsValid()) return;
  const int w = up_->Width(), h = up_->Height();
  HDC screen = GetDC(nullptr);
  TDC screenDC(screen);
  // One strip with three cels, each the size of the up glyph. With a 16 by 16 glyph it is 48 by 16
  // and the disabled cel starts at x = 32. The other pictures are copied at that size, not scaled.
  auto* cels = new TBitmap(screen, 3 * w, h);
  {
    TMemoryDC to(screenDC);
    to.SelectObject(*cels);
    const TBitmap* parts[3] = {up_.get(), down_ ? down_.get() : up_.get(), disabled_ ? disabled_.get() : up_.get()};
    for (int i = 0; i < 3; ++i) {
      // A fresh source DC for each cel, because parts may hold the up glyph more than once and GDI
      // allows a bitmap in only one memory DC at a time.
      TMemoryDC from(screenDC);
      from.SelectObject(*parts[i]);
      ::BitBlt(to, i * w, 0, w, h, from, 0, 0, SRCCOPY);
    }
  }
  ReleaseDC(nullptr, screen);
  celArray_ = std::make_unique<TCelArray>(cels, 3, TSize(w, h));
}

void TGlyphButton::SetupWindow() {
  TButton::SetupWindow();
  // The control may already be disabled or the default button when it is bound, so both bits are
  // read from the window. The low four style bits hold the button type.
  Set(biDisabled, GetHandle() && !IsWindowEnabled(GetHandle()));
  Set(biDefault, GetHandle() && (GetWindowLongW(GetHandle(), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON);
}

bool TGlyphButton::InClient(const TPoint& point) const {
  RECT client{};
  if (!GetHandle()) return false;
  ::GetClientRect(GetHandle(), &client);
  return TRect(client).Contains(point);
}

// SendMessage returns only after the parent has handled the click, and that handler may do
// anything to the button, so the callers here notify as their last step.
void TGlyphButton::NotifyClicked() {
  HWND parent = GetHandle() ? ::GetParent(GetHandle()) : nullptr;
  if (parent)
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetId(), BN_CLICKED), reinterpret_cast<LPARAM>(GetHandle()));
}

// --- painting ---

void TGlyphButton::LayoutTextGlyph(const TRect& face, TRect& text, TRect& glyph) {
  // Only the sizes of text and glyph are read; their positions are replaced. In a face 100 wide
  // starting at 0, a 16 wide glyph and a 40 wide text take 16 + 4 + 40 = 60, so the glyph goes to
  // x = 20 and the text to x = 40.
  const int gw = glyph.Width(), gh = glyph.Height();
  const int tw = text.Width(), th = text.Height();
  const int gap = gw > 0 && tw > 0 ? 4 : 0;
  const int total = gw + gap + tw;
  const int left = face.left + (face.Width() - total) / 2;
  glyph = TRect(TPoint(left, face.top + (face.Height() - gh) / 2), TSize(gw, gh));
  text = TRect(TPoint(left + gw + gap, face.top + (face.Height() - th) / 2), TSize(tw, th));
}

// Shrinks rect to the inside of the border, so the steps after it in PaintButton must use the
// changed rectangle.
void TGlyphButton::PaintFrame(TDC& dc, TRect& rect) {
  TUIBorder border(rect, IsSet(biPushed) ? TUIBorder::ButtonDn : TUIBorder::ButtonUp);
  border.Paint(dc);
  rect = border.GetClientRect();
}

void TGlyphButton::PaintDefaultRect(TDC& dc, TRect& rect) {
  if (!IsSet(biDefault)) return;
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, &rect, frame);
  DeleteObject(frame);
  rect.Inflate(-1, -1);
}

void TGlyphButton::PaintFace(TDC& dc, const TRect& rect) {
  TUIFace(rect, GetSysColor(COLOR_3DFACE)).Paint(dc);
  if (celsDirty_) BuildCelArray();
  TRect glyph, text;
  if (celArray_ && IsSet(biShowGlyph)) glyph = TRect(TPoint(0, 0), celArray_->CelSize());
  std::wstring caption = IsSet(biShowText) ? GetText() : std::wstring();
  if (!caption.empty()) {
    // DT_CALCRECT with DT_WORDBREAK wraps at this width and extends the height. The minimum of 1
    // keeps the width positive when the glyph fills the face.
    TRect measure(0, 0, std::max(1, rect.Width() - glyph.Width()), 0);
    dc.DrawText(caption.c_str(), -1, measure, DT_CALCRECT | DT_WORDBREAK);
    text = measure;
  }
  LayoutTextGlyph(rect, text, glyph);
  if (celArray_ && IsSet(biShowGlyph)) {
    // Pressed wins over disabled, and a state without its own glyph falls back to cel 0:
    // biDisabled without biDisabledGlyph draws the up picture.
    int cel = IsSet(biPushed) && IsSet(biDownGlyph) ? 1 : IsSet(biDisabled) && IsSet(biDisabledGlyph) ? 2 : 0;
    celArray_->BitBlt(cel, dc, glyph.left, glyph.top);
  }
  if (!caption.empty())
    TUIFace(rect).PaintText(dc, caption.c_str(), text, DT_CENTER | DT_WORDBREAK,
                            IsSet(biDisabled) ? TUIFace::Disabled : TUIFace::Normal);
}

void TGlyphButton::PaintFocusRect(TDC& dc, const TRect& rect) {
  TRect r = rect;
  r.Inflate(-2, -2);
  // DrawFocusRect inverts pixels, so a second call would erase the rectangle; it relies on
  // PaintFace having just refilled the face.
  DrawFocusRect(dc, &r);
}

void TGlyphButton::PaintButton(TDC& dc) {
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  TRect rect(client);
  PaintFrame(dc, rect);
  PaintDefaultRect(dc, rect);
  PaintFace(dc, rect);
  if (IsSet(biFocus) && ::GetFocus() == GetHandle()) PaintFocusRect(dc, rect);
}

void TGlyphButton::EvPaint() {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(GetHandle(), &ps);
  {
    // The inner block ends the TDC before EndPaint gives the handle back.
    TDC dc(hdc);
    PaintButton(dc);
  }
  EndPaint(GetHandle(), &ps);
}

// --- input ---

void TGlyphButton::EvMouseMove(UINT, const TPoint& point) {
  // Without the capture no press is under way. During one, the button pops up when the pointer
  // leaves and goes down again when it returns, repainting only on a change.
  if (::GetCapture() != GetHandle()) return;
  bool inside = InClient(point);
  if (inside != IsSet(biPushed)) {
    Set(biPushed, inside);
    Repaint();
  }
}

void TGlyphButton::EvLButtonDown(UINT, const TPoint&) {
  ::SetCapture(GetHandle());
  if (::GetFocus() != GetHandle()) ::SetFocus(GetHandle());
  Set(biPushed, true);
  Repaint();
}

void TGlyphButton::EvLButtonUp(UINT, const TPoint& point) {
  if (::GetCapture() != GetHandle()) return;
  ::ReleaseCapture();
  // Must be read before biPushed is cleared below; releasing outside the button gives no click.
  bool clicked = IsSet(biPushed) && InClient(point);
  Set(biPushed, false);
  Repaint();
  if (clicked) NotifyClicked();
}

// Windows sends the second of two quick presses as a double-click message in place of a
// button-down, so it has to start a press too.
void TGlyphButton::EvLButtonDblClk(UINT modKeys, const TPoint& point) { EvLButtonDown(modKeys, point); }
void TGlyphButton::EvRButtonDown(UINT, const TPoint&) {}
void TGlyphButton::EvMButtonDown(UINT, const TPoint&) {}

void TGlyphButton::EvKeyDown(UINT key, UINT, UINT) {
  // A held key repeats WM_KEYDOWN; the biPushed test ignores the repeats.
  if (key == VK_SPACE && !IsSet(biPushed)) {
    Set(biPushed, true);
    Repaint();
  }
}

void TGlyphButton::EvKeyUp(UINT key, UINT, UINT) {
  if (key == VK_SPACE && IsSet(biPushed)) {
    Set(biPushed, false);
    Repaint();
    NotifyClicked();
  }
}

void TGlyphButton::EvSetFocus(HWND) {
  Set(biFocus, true);
  Repaint();
}

void TGlyphButton::EvKillFocus(HWND) {
  Set(biFocus, false);
  // Drops a press in progress, so that a later key or button release does not count as a click.
  if (IsSet(biPushed)) EvCancelMode();
  Repaint();
}

void TGlyphButton::EvEnable(bool enabled) {
  if (!enabled) EvCancelMode();
  Set(biDisabled, !enabled);
  Repaint();
}

void TGlyphButton::EvCancelMode() {
  if (::GetCapture() == GetHandle()) ::ReleaseCapture();
  Set(biPushed, false);
  Repaint();
}

void TGlyphButton::EvMouseLeave() {}
void TGlyphButton::EvTimer(UINT_PTR) {}
void TGlyphButton::EvThemeChanged() { Repaint(); }

// Changes the look only; the parent is not notified.
void TGlyphButton::BmSetState(bool pushed) {
  Set(biPushed, pushed);
  Repaint();
}

LRESULT TGlyphButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The macros keep the sign, which matters while the mouse is captured: a point left of or above
  // the button is negative. Messages that carry no point leave this unused.
  const TPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_PAINT: EvPaint(); return 0;
    case WM_PRINTCLIENT: {
      // The sender supplies the DC, so BeginPaint and EndPaint have no part here.
      TDC dc(reinterpret_cast<HDC>(wParam));
      PaintButton(dc);
      return 0;
    }
    // Claims the background as erased, since PaintFace fills it; this avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_BUTTON | (IsSet(biDefault) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: {
      // The control takes the new style first, then biDefault is brought into line with it.
      LRESULT r = DefaultProcessing();
      Set(biDefault, (wParam & 0xF) == BS_DEFPUSHBUTTON);
      Repaint();
      return r;
    }
    case BM_SETSTATE: BmSetState(wParam != 0); return 0;
    case BM_GETSTATE: return IsSet(biPushed) ? BST_PUSHED : 0;
    case WM_SETTEXT: {
      LRESULT r = DefaultProcessing();
      Repaint();
      return r;
    }
    case WM_MOUSEMOVE: EvMouseMove(UINT(wParam), point); return 0;
    case WM_LBUTTONDOWN: EvLButtonDown(UINT(wParam), point); return 0;
    case WM_LBUTTONUP: EvLButtonUp(UINT(wParam), point); return 0;
    case WM_LBUTTONDBLCLK: EvLButtonDblClk(UINT(wParam), point); return 0;
    case WM_RBUTTONDOWN: EvRButtonDown(UINT(wParam), point); return 0;
    case WM_MBUTTONDOWN: EvMButtonDown(UINT(wParam), point); return 0;
    case WM_KEYDOWN: EvKeyDown(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_KEYUP: EvKeyUp(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFOCUS: EvSetFocus(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_KILLFOCUS: EvKillFocus(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_ENABLE: EvEnable(wParam != 0); return 0;
    case WM_CANCELMODE: EvCancelMode(); return 0;
    case WM_MOUSELEAVE: EvMouseLeave(); return 0;
    case WM_TIMER: EvTimer(UINT_PTR(wParam)); return 0;
    case WM_THEMECHANGED: EvThemeChanged(); return 0;
    default: return TButton::WindowProc(message, wParam, lParam);
  }
}

}  // namespace OWL
