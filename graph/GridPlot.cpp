#include "graph/GridPlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GUILib {
namespace {

// Far more ticks than any plot can show: a spacing near zero stops here.
constexpr int kMaxTicks = 100000;

struct Axis {
  double first = 0;
  double spacing = 0;
  int lowest = 0;
  int highest = 0;
  bool ok = false;
};

Axis ReadAxis(IScale* scale) {
  Axis a;
  if (!scale) return a;
  a.ok = SUCCEEDED(scale->GetTickLayout(&a.first, &a.spacing)) &&
         SUCCEEDED(scale->GetPixelExtent(&a.lowest, &a.highest)) && std::isfinite(a.first) &&
         std::isfinite(a.spacing) && a.spacing != 0;
  return a;
}

// Tick positions from `first`, stepping by `spacing`, that lie in [low, high].
// Ticks are walked in the step direction from the first one and the walk ends
// once it has passed the far bound, whichever way the ticks run.
std::vector<double> Ticks(double first, double spacing, double low, double high) {
  std::vector<double> out;
  if (low > high) return out;
  double k0 = 0;
  if (spacing > 0 && first < low) k0 = std::ceil((low - first) / spacing);
  if (spacing < 0 && first > high) k0 = std::ceil((first - high) / -spacing);
  for (int i = 0; i < kMaxTicks; ++i) {
    double v = first + (k0 + i) * spacing;
    if (spacing > 0 ? v > high : v < low) break;
    if (v >= low && v <= high) out.push_back(v);
  }
  return out;
}

}  // namespace

GridPlot::GridPlot(IScale* xScale, IScale* yScale, COLORREF colour, int style)
    : xScale_(xScale), yScale_(yScale), style_(style), colour_(colour) {}

void GridPlot::SetScales(IScale* xScale, IScale* yScale) {
  xScale_ = xScale;
  yScale_ = yScale;
}

void GridPlot::Draw(OWL::TDC& dc, const OWL::TRect& rect) {
  rect_ = rect;
  Axis ax = ReadAxis(xScale_.Get()), ay = ReadAxis(yScale_.Get());
  if (!ax.ok || !ay.ok) return;
  int dx = rect_.left - xMargin_, dy = rect_.top - yMargin_;
  double fx = ax.first + dx, fy = ay.first + dy;
  int left = std::max<int>(rect_.left, ax.lowest + dx), right = std::min<int>(rect_.right, ax.highest + dx);
  int top = std::max<int>(rect_.top, ay.lowest + dy), bottom = std::min<int>(rect_.bottom, ay.highest + dy);
  std::vector<double> ys = Ticks(fy, ay.spacing, top, bottom);
  std::vector<double> xs = Ticks(fx, ax.spacing, left, right);

  if (style_ == kGridDottedLines) {
    OWL::TPen pen(colour_, 1, PS_DOT);
    HGDIOBJ old = ::SelectObject(dc, pen.GetHandle());
    for (double y : ys) {
      int py = int(std::floor(y));
      dc.MoveTo(left, py);
      dc.LineTo(right, py);
    }
    for (double x : xs) {
      int px = int(std::floor(x));
      dc.MoveTo(px, bottom);
      dc.LineTo(px, top);
    }
    ::SelectObject(dc, old);
  } else if (style_ == kGridDots) {
    for (double y : ys)
      for (double x : xs) dc.SetPixel(int(std::floor(x)), int(std::floor(y)), colour_);
  }
}

}  // namespace GUILib
