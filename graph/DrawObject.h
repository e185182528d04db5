// Drawing styles of a trace: a trace hands its pixel points, split into runs of
// consecutive finite rows, to the drawing object of each of its layers.
#pragma once

#include <vector>

#include "platform/owl/dc.h"

namespace GUILib {

class DrawObject {
 public:
  virtual ~DrawObject() = default;
  // clip: the plot rectangle in logical coordinates, or null for no clipping.
  // runs: the number of points of each run, in order.
  virtual void Draw(OWL::TDC& dc, const OWL::TRect* clip, const std::vector<OWL::TPoint>& points,
                    const std::vector<int>& runs, COLORREF colour, int size, int penStyle) = 0;
};

// Every run as one polyline, with a pen of the colour, width = size and the pen style.
class DrawLineSegments : public DrawObject {
 public:
  void Draw(OWL::TDC& dc, const OWL::TRect* clip, const std::vector<OWL::TPoint>& points, const std::vector<int>& runs,
            COLORREF colour, int size, int penStyle) override;
};

// A filled circle of radius `size` around every point; the runs are not used.
class DrawPoints : public DrawObject {
 public:
  void Draw(OWL::TDC& dc, const OWL::TRect* clip, const std::vector<OWL::TPoint>& points, const std::vector<int>& runs,
            COLORREF colour, int size, int penStyle) override;
};

}  // namespace GUILib
