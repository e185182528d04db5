// The framework's drawing of interface parts: TUIBorder paints a 3D border
// around a rectangle and gives the rectangle inside it; TUIFace paints the
// face of a part, with its text drawn etched when the part is disabled.
#pragma once

#include "platform/owl/dc.h"

namespace OWL {

class TUIBorder {
 public:
  enum TStyle { None, Plain, Raised, Recessed, Embossed, Grooved, ButtonUp, ButtonDn, WndRaised, WndRecessed };
  TUIBorder(const TRect& frame, TStyle style);
  void Paint(TDC& dc) const;
  // The rectangle inside the border.
  TRect GetClientRect() const;
  TStyle GetStyle() const { return style_; }

 private:
  TRect frame_;
  TStyle style_;
};

class TUIFace {
 public:
  enum TState { Normal, Down, Indeterm, Default, Disabled };
  explicit TUIFace(const TRect& face, COLORREF fill = CLR_INVALID);
  // Fills the face (when a fill colour was given).
  void Paint(TDC& dc) const;
  // Draws text with DrawText's format in the face; Disabled draws it etched
  // (3D highlight one pixel down and right, then 3D shadow), the other states
  // in the button-text colour.
  void PaintText(TDC& dc, const wchar_t* text, const TRect& rect, UINT format, TState state) const;

 private:
  TRect face_;
  COLORREF fill_;
};

}  // namespace OWL
