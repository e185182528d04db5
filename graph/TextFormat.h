// Everything needed to draw a piece of text on any DC: a font description, a
// rotation, an alignment, a background mode and two colours.
#pragma once

#include <string>

#include "platform/owl/dc.h"

namespace GUILib {

// Rotations of the text.
inline constexpr int kTextNormal = 0;
inline constexpr int kTextUp = 1;          // rotated 90 degrees, reading upward
inline constexpr int kTextDown = 2;        // rotated -90 degrees, reading downward
inline constexpr int kTextUpsideDown = 3;

class TextFormat {
 public:
  TextFormat();
  virtual ~TextFormat() = default;
  TextFormat(const TextFormat&) = default;
  TextFormat& operator=(const TextFormat&) = default;

  // A 9-point character height on the DC (in its logical units), the face
  // (cut to 31 characters), bold or don't-care weight, and the escapement of the
  // rotation. `unused` is not read.
  void SetFont(OWL::TDC& dc, const wchar_t* face, int unused, bool bold);

  // Draws the text at the point with the format's font, colours, background
  // mode and alignment. The colours are put back; the mode and the alignment
  // stay set on the DC.
  bool TextOut(OWL::TDC& dc, const OWL::TPoint& point, const std::wstring& text);
  // DrawText into the rectangle with the format's font, colours and background
  // mode and alignment 0. The colours stay set on the DC.
  bool DrawText(OWL::TDC& dc, const OWL::TRect& rect, const std::wstring& text, UINT format);
  // The text's extent into rect (DT_CALCRECT); nothing is drawn.
  bool MeasureText(OWL::TDC& dc, OWL::TRect& rect, const std::wstring& text, UINT format);

  LOGFONTW font;
  int orientation = kTextNormal;
  UINT textAlign = TA_BOTTOM | TA_CENTER;
  int bkMode = OPAQUE;
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF backColour;
};

}  // namespace GUILib
