// The trace of one plot: rows of x and y values mapped to pixels through the two
// axis scales and drawn by each of its layers in ascending layer order.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "foundation/InterfacePtr.h"
#include "foundation/SmartPtr.h"
#include "graph/DrawObject.h"
#include "platform/host/IScale.h"

namespace GUILib {

// Drawing styles of SetDrawStyle.
inline constexpr int kDrawStyleNone = 0;
inline constexpr int kDrawStyleLines = 1;
inline constexpr int kDrawStylePoints = 2;

struct DrawLayer {
  RefCountPtr<DrawObject> drawObject;  // may be empty: the layer draws nothing
  int style = kDrawStyleNone;
  int size = 0;
  int penStyle = PS_SOLID;
  COLORREF colour = 0;
};

class DataPlotXY {
 public:
  // Adds a reference to each scale.
  DataPlotXY(IScale* xScale, IScale* yScale);
  virtual ~DataPlotXY() = default;
  DataPlotXY(const DataPlotXY&) = delete;
  DataPlotXY& operator=(const DataPlotXY&) = delete;

  void SetScales(IScale* xScale, IScale* yScale);
  // Finds or makes the layer; style 1 draws lines, 2 points, 0 nothing. The pen
  // style goes back to solid; the colour stays. Always true.
  bool SetDrawStyle(int layer, int style, int size);
  // The layer, or null when the plot has no such layer.
  DrawLayer* FindLayer(int layer);
  const std::map<int, DrawLayer>& Layers() const { return layers_; }

  void SetPlotRect(const OWL::TRect& rect) { plotRect_ = rect; }
  const OWL::TRect& GetPlotRect() const { return plotRect_; }
  void SetClip(bool clip) { clip_ = clip; }
  bool GetClip() const { return clip_; }

  // Draws rows 0 .. min(x, y) - 1 into `rect`, which becomes the plot rectangle.
  void Draw(OWL::TDC& dc, const OWL::TRect& rect, std::span<const float> x, std::span<const float> y);

  // The trace's pixel points and the number of points of each run: a row with
  // a non-finite x or y ends the current run.
  static void MakeRuns(const OWL::TRect& rect, IScale* xScale, IScale* yScale, std::span<const float> x,
                       std::span<const float> y, std::vector<OWL::TPoint>& points, std::vector<int>& runs);

 private:
  ReleaseInterfacePtr<IScale> xScale_;
  ReleaseInterfacePtr<IScale> yScale_;
  std::map<int, DrawLayer> layers_;
  OWL::TRect plotRect_;
  bool clip_ = false;
};

}  // namespace GUILib
