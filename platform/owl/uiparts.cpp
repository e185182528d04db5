/*
 * Draws borders and faces with system colours and DrawEdge. A caller paints a TUIBorder, takes the
 * rectangle left inside it, and uses that for a TUIFace, which fills it or draws text over it. The
 * objects hold only geometry and style, and the DC is passed to each paint call.
 */
#include "platform/owl/uiparts.h"

namespace OWL {

TUIBorder::TUIBorder(const TRect& frame, TStyle style) : frame_(frame), style_(style) {}

namespace {
// None and Plain have no edge and give 0; Paint deals with both before it gets here.
UINT EdgeOf(TUIBorder::TStyle style) {
  switch (style) {
    case TUIBorder::Raised: return BDR_RAISEDINNER;
    case TUIBorder::Recessed: return BDR_SUNKENOUTER;
    case TUIBorder::Embossed: return EDGE_BUMP;
    case TUIBorder::Grooved: return EDGE_ETCHED;
    case TUIBorder::ButtonUp:
    case TUIBorder::WndRaised: return EDGE_RAISED;
    case TUIBorder::ButtonDn:
    case TUIBorder::WndRecessed: return EDGE_SUNKEN;
    default: return 0;
  }
}
// Must agree with what Paint draws: one pixel for a single line, two for a double edge. ButtonUp
// around (0, 0, 100, 30) leaves (2, 2, 98, 28).
int WidthOf(TUIBorder::TStyle style) {
  switch (style) {
    case TUIBorder::None: return 0;
    case TUIBorder::Plain:
    case TUIBorder::Raised:
    case TUIBorder::Recessed: return 1;
    default: return 2;
  }
}
}  // namespace

void TUIBorder::Paint(TDC& dc) const {
  if (style_ == None) return;
  RECT r = frame_;
  if (style_ == Plain) {
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    return;
  }
  DrawEdge(dc, &r, EdgeOf(style_), BF_RECT);
}

TRect TUIBorder::GetClientRect() const {
  TRect r = frame_;
  int w = WidthOf(style_);
  r.Inflate(-w, -w);
  return r;
}

TUIFace::TUIFace(const TRect& face, COLORREF fill) : face_(face), fill_(fill) {}

void TUIFace::Paint(TDC& dc) const {
  // CLR_INVALID is the constructor's default and marks a face used only for its text.
  if (fill_ == CLR_INVALID) return;
  HBRUSH brush = CreateSolidBrush(fill_);
  FillRect(dc, &face_, brush);
  DeleteObject(brush);
}

void TUIFace::PaintText(TDC& dc, const wchar_t* text, const TRect& rect, UINT format, TState state) const {
  // Transparent mode keeps the second pass of etched text from wiping out the highlight drawn by
  // the first.
  int oldMode = dc.SetBkMode(TRANSPARENT);
  TColor oldColour = dc.GetTextColor();
  TRect r = rect;
  if (state == Disabled) {
    TRect shifted = r;
    shifted.Offset(1, 1);
    dc.SetTextColor(TColor(GetSysColor(COLOR_3DHILIGHT)));
    dc.DrawText(text, -1, shifted, format);
    dc.SetTextColor(TColor(GetSysColor(COLOR_3DSHADOW)));
  } else {
    dc.SetTextColor(TColor(GetSysColor(COLOR_BTNTEXT)));
  }
  dc.DrawText(text, -1, r, format);
  // Colour and mode are put back, so the caller's DC comes out as it went in.
  dc.SetTextColor(oldColour);
  dc.SetBkMode(oldMode);
}

}  // namespace OWL
