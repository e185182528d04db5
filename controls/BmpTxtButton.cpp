/*
 * Draws and drives a push button with text and glyph, in the visual style when a theme opens and
 * in classic 3D otherwise. noTheme_ makes that choice for painting and hovering alike. The input
 * handlers change the base class's bi flags and repaint, and the painting methods read those flags
 * back. A timer started by mouse movement shows the popup text, while popupShown_ and clicked_
 * hold back a second one until the mouse leaves. SetupWindow has to run first, as it opens the
 * theme and resets this state.
 */
#include "controls/BmpTxtButton.h"

#include <cmath>

#include "controls/GdiPlusBitmap.h"
#include "controls/GdiplusStarter.h"
#include "controls/OSInfo.h"
#include "platform/owl/guifont.h"
#include "platform/owl/uiparts.h"

namespace WYKControls {

namespace {
constexpr int kKind = 16;

// Removes each ampersand, so "&Open" is drawn as "Open". The drawing calls pass DT_NOPREFIX as
// well, so no letter is underlined.
std::wstring WithoutAmpersands(std::wstring text) {
  std::erase(text, L'&');
  return text;
}
}  // namespace

TBmpTxtButton::TBmpTxtButton(OWL::TWindow* parent, const WYK::String& popupText)
    : OWL::TGlyphButton(parent, kControlId, kKind), popupText_(popupText) {}

TBmpTxtButton::~TBmpTxtButton() {
  StopPopup();
  if (theme_) CloseThemeData(theme_);
}

void TBmpTxtButton::SetupWindow() {
  // This handle serves to settle noTheme_; PaintFace opens and closes one of its own for each
  // painting.
  if (OSSupportsThemes()) theme_ = OpenThemeData(GetHandle(), themeClass_);
  noTheme_ = theme_ == nullptr;
  hot_ = clicked_ = keyboardFocus_ = leaveTracking_ = popupShown_ = false;
  elapsed_ = 0;
  ModifyStyle(0, 0xE);
  OWL::TGlyphButton::SetupWindow();
}

// Leaves popupShown_ as it is. A caller that wants the popup to be able to come back must clear
// the flag itself, as EvMouseLeave does; after a right click on a shown popup it therefore stays
// away until the mouse leaves.
void TBmpTxtButton::StopPopup() {
  if (timerId_ && GetHandle()) KillTimer(GetHandle(), timerId_);
  timerId_ = 0;
  popup_.reset();
}

// --- painting ---

void TBmpTxtButton::PaintButton(OWL::TDC& dc) {
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  OWL::TRect rect(client);
  PaintFrame(dc, rect);
  PaintDefaultRect(dc, rect);
  PaintFace(dc, rect);  // draws the focus rectangle itself
}

void TBmpTxtButton::PaintFrame(OWL::TDC& dc, OWL::TRect& rect) {
  if (!noTheme_) return;
  OWL::TUIBorder border(rect, Pressed() ? OWL::TUIBorder::ButtonDn : OWL::TUIBorder::ButtonUp);
  border.Paint(dc);
  rect = border.GetClientRect();
}

void TBmpTxtButton::PaintDefaultRect(OWL::TDC& dc, OWL::TRect& rect) {
  if (noTheme_) OWL::TGlyphButton::PaintDefaultRect(dc, rect);
}

void TBmpTxtButton::PaintFace(OWL::TDC& dc, const OWL::TRect& face) {
  if (noTheme_) {
    PaintButtonClassic(dc, face);
    return;
  }
  HTHEME theme = OpenThemeData(GetHandle(), themeClass_);
  if (!theme) {
    noTheme_ = true;
    PaintButtonClassic(dc, face);
    return;
  }
  // The first match wins, so a disabled button never looks pressed. biFocus selects the hot look
  // because EvMouseMove sets that flag while the mouse is over a themed button.
  int state = IsSet(biDisabled) ? PBS_DISABLED
              : Pressed()       ? PBS_PRESSED
              : IsSet(biFocus)  ? PBS_HOT
              : IsSet(biDefault) ? PBS_DEFAULTED
                                 : PBS_NORMAL;
  // Themed button parts can be partly transparent, so the parent's background has to lie beneath
  // them.
  DrawThemeParentBackground(GetHandle(), dc, &face);
  DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &face, nullptr);
  PaintContents(dc, face, true);
  CloseThemeData(theme);
}

void TBmpTxtButton::PaintButtonClassic(OWL::TDC& dc, const OWL::TRect& face) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
  FillRect(dc, &face, brush);
  DeleteObject(brush);
  PaintContents(dc, face, false);
  if (IsSet(biFocus)) PaintFocusRect(dc, face);
}

void TBmpTxtButton::PaintFocusRect(OWL::TDC& dc, const OWL::TRect& rect) {
  OWL::TRect r = rect;
  const int inset = noTheme_ ? 2 : 3;
  r.Inflate(-inset, -inset);
  DrawFocusRect(dc, &r);
  // The flag is used up here: a themed button draws the focus rectangle once for each Tab that
  // EvKeyUp records.
  keyboardFocus_ = false;
}

void TBmpTxtButton::DrawGlyph(OWL::TDC& dc, int cel, const OWL::TRect& at) {
  OWL::TCelArray* cels = GetCelArray();
  if (!cels) return;
  const OWL::TSize size = cels->CelSize();
  OWL::TMemoryDC memory(dc);
  OWL::TBitmap copy(dc, size.cx, size.cy);
  memory.SelectObject(copy);
  cels->BitBlt(cel, memory, 0, 0);
  if (!IsSet(biDisabled)) {
    COLORREF key = GetPixel(memory, 0, 0);
    TransparentBlt(dc, at.left, at.top, size.cx, size.cy, memory, 0, 0, size.cx, size.cy, key);
    return;
  }
  // GDI+ requires that a bitmap given to FromHBITMAP is not selected into a DC, so it is taken out
  // first.
  memory.RestoreBitmap();
  if (!GdiplusStarter::Ensure()) return;
  std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromHBITMAP(copy, nullptr));
  if (!image) return;
  Gdiplus::Graphics graphics(dc.GetHDC());
  GreyOutImageAttributes(graphics, image.get(), Gdiplus::Rect(at.left, at.top, size.cx, size.cy));
}

void TBmpTxtButton::PaintContents(OWL::TDC& dc, const OWL::TRect& face, bool themed) {
  OWL::TCelArray* cels = IsSet(biShowGlyph) ? GetCelArray() : nullptr;
  if (IsSet(biShowGlyph) && !cels) {
    BuildCelArray();
    cels = GetCelArray();
  }
  int cel = -1;
  // Cel 1 is the pressed picture and 2 the disabled one. A state whose glyph flag is not set falls
  // back to cel 0, and -1 means there is no glyph to draw.
  if (cels) cel = Pressed() && IsSet(biDownGlyph) ? 1 : IsSet(biDisabled) && IsSet(biDisabledGlyph) ? 2 : 0;
  OWL::TRect glyph = cels ? OWL::TRect(OWL::TPoint(0, 0), cels->CelSize()) : OWL::TRect();

  std::wstring text = IsSet(biShowText) ? WithoutAmpersands(GetText()) : std::wstring();
  // Declared out here so that the fallback font outlives the drawing; it is destroyed only after
  // the old font has been selected back.
  std::unique_ptr<OWL::TDefaultGUIFont2> fallback;
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!font && GetHandle()) font = reinterpret_cast<HFONT>(SendMessageW(::GetParent(GetHandle()), WM_GETFONT, 0, 0));
  if (!font) {
    fallback = std::make_unique<OWL::TDefaultGUIFont2>();
    font = *fallback;
  }
  HGDIOBJ oldFont = SelectObject(dc, font);
  OWL::TRect textRect;
  int measured = 0;
  if (!text.empty()) {
    // The text gets the width left beside the glyph: a face of 100 and a glyph of 24 leave 76. The
    // minimum of 1 keeps the width positive when the glyph is wider than the face. DT_CALCRECT
    // then sets the height for the wrapped lines.
    OWL::TRect measure(0, 0, std::max(1, face.Width() - glyph.Width()), 0);
    dc.DrawText(text.c_str(), -1, measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    textRect = measure;
    measured = measure.Height();
  }
  LayoutTextGlyph(face, textRect, glyph);
  // If the layout left less height than the wrapped text needs, the text is centred on the face
  // again. For a face from 0 to 30 and a measured height of 25, top is 15 - 13 = 2 and bottom is
  // 27.
  if (themed && !text.empty() && textRect.Height() < measured) {
    textRect.top = (face.top + face.bottom) / 2 - int(std::floor(measured / 2.0 + 0.5));
    textRect.bottom = textRect.top + measured;
  }
  if (!themed && Pressed()) {
    textRect.Offset(1, 1);
    // The pressed cel is a picture of its own, so only the other cels are shifted with the text.
    if (cel != 1) glyph.Offset(1, 1);
  }
  if (cel >= 0) DrawGlyph(dc, cel, glyph);
  if (!text.empty()) {
    // DT_VCENTER works only with DT_SINGLELINE, so the vertical place of the text comes from
    // textRect alone.
    const UINT format = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;
    if (IsSet(biDisabled)) {
      OWL::TUIFace(face).PaintText(dc, text.c_str(), textRect, format, OWL::TUIFace::Disabled);
    } else {
      int oldMode = SetBkMode(dc, TRANSPARENT);
      COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      dc.DrawText(text.c_str(), -1, textRect, format);
      SetTextColor(dc, oldColour);
      SetBkMode(dc, oldMode);
    }
  }
  SelectObject(dc, oldFont);
  if (themed && IsSet(biFocus) && keyboardFocus_) PaintFocusRect(dc, face);
}

// --- input ---

void TBmpTxtButton::EndHover() {
  hot_ = false;
  // Read before BmSetState(false), which may change what Pressed() returns. EvCancelMode repaints
  // too, so both branches redraw the button.
  const bool pressed = Pressed();
  if (pressed) BmSetState(false);
  Set(biFocus, false);
  if (pressed)
    EvCancelMode();
  else
    Repaint();
}

void TBmpTxtButton::EvMouseMove(UINT modKeys, const OWL::TPoint& point) {
  if (!leaveTracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, GetHandle(), 0};
    leaveTracking_ = TrackMouseEvent(&track) != FALSE;
  }
  // Each move sets the same timer again and so restarts its interval; the popup waits until the
  // mouse rests. Once it is shown the timer is left running, and EvTimer uses its ticks to measure
  // how long the popup has been up.
  if (!popupShown_ && !popupText_.IsEmpty() && !clicked_) timerId_ = SetTimer(GetHandle(), kHoverTimer, kHoverInterval, nullptr);
  if (clicked_) {
    OWL::TGlyphButton::EvMouseMove(modKeys, point);
    return;
  }
  const bool inside = InClient(point);
  // Dragging off a pressed themed button runs EndHover, which releases the capture, so letting go
  // outside gives no click. The classic branch only lifts the button, and EvLButtonUp then decides
  // by where the mouse is released.
  if (!noTheme_) {
    if (inside) {
      if (!hot_) {
        hot_ = true;
        Set(biFocus, true);
        Repaint();
      }
    } else if (hot_) {
      EndHover();
    }
  } else {
    if (inside) {
      hot_ = true;
    } else if (hot_) {
      hot_ = false;
      if (Pressed()) BmSetState(false);
    }
  }
  OWL::TGlyphButton::EvMouseMove(modKeys, point);
}

void TBmpTxtButton::EvLButtonDown(UINT modKeys, const OWL::TPoint& point) {
  OWL::TGlyphButton::EvLButtonDown(modKeys, point);
  if (!popupText_.IsEmpty() && popupShown_) {
    StopPopup();
    popupShown_ = false;
  }
  hot_ = true;
  Repaint();
}

void TBmpTxtButton::EvLButtonUp(UINT, const OWL::TPoint& point) {
  // Without the capture the press was cancelled or began elsewhere, so it must not count as a
  // click.
  if (GetCapture() != GetHandle()) return;
  BmSetState(false);
  const bool inside = InClient(point);
  // The capture goes before the parent hears of the click, so that a handler
  // that ends the dialog finds no button holding the mouse.
  ReleaseCapture();
  // Until EvMouseLeave clears it, clicked_ stops moves from starting the popup timer or changing
  // the hover look.
  clicked_ = true;
  Repaint();
  if (inside) NotifyClicked();
}

void TBmpTxtButton::EvRButtonDown(UINT modKeys, const OWL::TPoint& point) {
  OWL::TGlyphButton::EvRButtonDown(modKeys, point);
  if (!popupText_.IsEmpty()) StopPopup();
}

void TBmpTxtButton::EvMButtonDown(UINT modKeys, const OWL::TPoint& point) {
  OWL::TGlyphButton::EvMButtonDown(modKeys, point);
  if (!popupText_.IsEmpty()) StopPopup();
}

void TBmpTxtButton::EvKeyDown(UINT key, UINT repeatCount, UINT flags) {
  OWL::TGlyphButton::EvKeyDown(key, repeatCount, flags);
  if (!popupText_.IsEmpty()) StopPopup();
  Repaint();
}

void TBmpTxtButton::EvKeyUp(UINT key, UINT repeatCount, UINT flags) {
  OWL::TGlyphButton::EvKeyUp(key, repeatCount, flags);
  // Tab moves the focus on key down, so its key up reaches the button that has just received the
  // focus. This is how a focus gained by keyboard is told apart.
  if (key == VK_TAB) {
    keyboardFocus_ = true;
    Set(biDefault, false);
  }
  Repaint();
}

void TBmpTxtButton::EvKillFocus(HWND) {
  Set(biFocus, false);
  if (Pressed()) EvCancelMode();
  Repaint();
}

void TBmpTxtButton::EvEnable(bool enabled) {
  if (enabled) {
    Set(biDisabled, false);
  } else {
    // Cancelled before the disabled flag is set, so that a button disabled during a press keeps
    // neither the capture nor the pushed look.
    EvCancelMode();
    Set(biDisabled, true);
  }
  Repaint();
}

void TBmpTxtButton::EvCancelMode() {
  // ReleaseCapture acts on whichever window of the thread has the mouse, hence the test that it is
  // this one.
  if (GetCapture() == GetHandle()) ReleaseCapture();
  Set(biPushed, false);
  Repaint();
}

void TBmpTxtButton::EvMouseLeave() {
  if (!popupText_.IsEmpty()) {
    StopPopup();
    popupShown_ = false;
  }
  if (hot_) {
    EndHover();
    Repaint();
  }
  // TME_LEAVE reports one leave only, so the next move has to ask for tracking again.
  leaveTracking_ = false;
  clicked_ = false;
}

void TBmpTxtButton::EvTimer(UINT_PTR) {
  if (Pressed() || clicked_) {
    StopPopup();
    return;
  }
  if (popupText_.IsEmpty()) return;
  elapsed_ += kHoverInterval;
  if (elapsed_ < kHoverInterval) return;
  // Past the limit the popup goes, but popupShown_ stays set, so resting on the button does not
  // bring it back.
  if (elapsed_ > popupLimit_) {
    StopPopup();
    elapsed_ = 0;
    return;
  }
  if (!popupShown_) {
    POINT cursor{};
    GetCursorPos(&cursor);
    // Placed just below the pointer: a cursor at (100, 200) gives (97, 219).
    popup_ = std::make_unique<WYK::Popup>(this, POINT{cursor.x - 3, cursor.y + 19}, popupText_);
    popupShown_ = true;
  }
}

void TBmpTxtButton::EvThemeChanged() {
  if (theme_) CloseThemeData(theme_);
  theme_ = nullptr;
  if (OSSupportsThemes()) theme_ = OpenThemeData(GetHandle(), themeClass_);
  // Can also switch theming back on after PaintFace has fallen back to the classic look.
  noTheme_ = theme_ == nullptr;
  Repaint();
}

}  // namespace WYKControls
