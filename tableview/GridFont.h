// The grid's fonts (a font with the text metrics read when it was made) and
// the raised frame its headers and labels are drawn with.
#pragma once

#include <memory>

#include "platform/owl/gdiobjects.h"
#include "platform/win32/wingdi.h"

namespace TVF_Grid {

struct GridFont {
  std::unique_ptr<OWL::TFont> font;
  // The DC's text metrics when the font was made (its current font's, not
  // this one's: the font is not selected for the reading).
  TEXTMETRICW metrics{};

  HFONT Handle() const { return font ? HFONT(*font) : nullptr; }
  int Height() const { return metrics.tmHeight; }
  int AverageCharWidth() const { return metrics.tmAveCharWidth; }
};

// Ten points in the DC's logical units, in the default GUI font's face;
// TrueType-only output on anything but a raster display.
GridFont& CreateGridFont(GridFont& font, HDC dc, bool bold);

// Highlight along the top and left, shadow along the bottom and right.
void DrawRaisedFrame(HDC dc, const RECT& rect);

}  // namespace TVF_Grid
