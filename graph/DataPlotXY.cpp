/*
 * Maps rows of x and y values to pixels once per Draw, then passes the same points and runs to
 * every layer that has a drawing object. SetDrawStyle picks that object; MakeRuns keeps no state
 * and works on its arguments alone.
 */
#include "graph/DataPlotXY.h"

#include <algorithm>
#include <cmath>

#include "graph/PixelMapping.h"

namespace GUILib {

DataPlotXY::DataPlotXY(IScale* xScale, IScale* yScale) : xScale_(xScale), yScale_(yScale) {}

void DataPlotXY::SetScales(IScale* xScale, IScale* yScale) {
  xScale_ = xScale;
  yScale_ = yScale;
}

bool DataPlotXY::SetDrawStyle(int layer, int style, int size) {
  // A new layer number gets a default entry here, with colour 0 until it is changed through
  // FindLayer.
  DrawLayer& l = layers_[layer];
  l.style = style;
  l.size = size;
  l.penStyle = PS_SOLID;
  if (style == kDrawStyleLines) l.drawObject = RefCountPtr<DrawObject>(new DrawLineSegments);
  else if (style == kDrawStylePoints) l.drawObject = RefCountPtr<DrawObject>(new DrawPoints);
  else l.drawObject.Release();
  return true;
}

DrawLayer* DataPlotXY::FindLayer(int layer) {
  auto it = layers_.find(layer);
  // Map entries stay in place when others are added, so the pointer outlasts later SetDrawStyle
  // calls.
  return it == layers_.end() ? nullptr : &it->second;
}

void DataPlotXY::MakeRuns(const OWL::TRect& rect, IScale* xScale, IScale* yScale, std::span<const float> x,
                          std::span<const float> y, std::vector<OWL::TPoint>& points, std::vector<int>& runs) {
  points.clear();
  runs.clear();
  ScaleTransform tx = GetScaleTransform(xScale), ty = GetScaleTransform(yScale);
  size_t rows = std::min(x.size(), y.size());
  bool inRun = false;
  for (size_t i = 0; i < rows; ++i) {
    // With y values 1, 2, NaN, 4 and finite x, three points result and the runs are 2 and 1. The
    // run counts add up to the number of points, which lets the drawing objects step through them.
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
      inRun = false;
      continue;
    }
    points.emplace_back(ValueToPixel(x[i], tx) + rect.left, ValueToPixel(y[i], ty) + rect.top);
    if (!inRun) runs.push_back(0);
    ++runs.back();
    inRun = true;
  }
}

void DataPlotXY::Draw(OWL::TDC& dc, const OWL::TRect& rect, std::span<const float> x, std::span<const float> y) {
  plotRect_ = rect;
  std::vector<OWL::TPoint> points;
  std::vector<int> runs;
  MakeRuns(plotRect_, xScale_.Get(), yScale_.Get(), x, y, points, runs);
  // The map is walked by ascending number, so higher layers paint over lower ones.
  for (auto& [index, layer] : layers_) {
    if (!layer.drawObject) continue;
    layer.drawObject->Draw(dc, clip_ ? &plotRect_ : nullptr, points, runs, layer.colour, layer.size, layer.penStyle);
  }
}

}  // namespace GUILib
