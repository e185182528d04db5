// The grid behind the traces: a line (style 0, dotted) or a dot (style 1, at
// the crossings) at every tick of the two axis scales inside the plot.
#pragma once

#include "foundation/InterfacePtr.h"
#include "platform/host/IScale.h"
#include "platform/owl/dc.h"

namespace GUILib {

inline constexpr int kGridDottedLines = 0;
inline constexpr int kGridDots = 1;

class GridPlot {
 public:
  GridPlot(IScale* xScale, IScale* yScale, COLORREF colour, int style = kGridDottedLines);
  virtual ~GridPlot() = default;
  GridPlot(const GridPlot&) = delete;
  GridPlot& operator=(const GridPlot&) = delete;

  // Adds a reference to each.
  void SetScales(IScale* xScale, IScale* yScale);
  // The scales' own pixel 0 lies this far left of and above the plot rectangle.
  void SetMargins(int xMargin, int yMargin) {
    xMargin_ = xMargin;
    yMargin_ = yMargin;
  }
  void SetStyle(int style) { style_ = style; }
  int GetStyle() const { return style_; }
  void SetColour(COLORREF colour) { colour_ = colour; }
  COLORREF GetColour() const { return colour_; }
  void SetRect(const OWL::TRect& rect) { rect_ = rect; }

  virtual void Draw(OWL::TDC& dc, const OWL::TRect& rect);

 private:
  ReleaseInterfacePtr<IScale> xScale_;
  ReleaseInterfacePtr<IScale> yScale_;
  int xMargin_ = 0;
  int yMargin_ = 0;
  int style_;
  COLORREF colour_;
  OWL::TRect rect_;
};

}  // namespace GUILib
