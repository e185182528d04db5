/*
 * Turns a mouse pixel into axis values and picks the data row drawn nearest to such a point. Both
 * transforms are fetched once, and the target and the finite rows go through the same
 * ValueToPixel, so nearness is judged as on screen, not in data units.
 */
#include "graph/NearestPoint.h"

#include <algorithm>
#include <cmath>

#include "graph/PixelMapping.h"

namespace GUILib {

bool PixelToValues(IScale* xScale, IScale* yScale, int px, int py, double* x, double* y) {
  if (!xScale || !yScale || !x || !y) return false;
  // y is asked only after x succeeds, so *x may already be written when this returns false.
  return SUCCEEDED(xScale->PixelToValue(px, x)) && SUCCEEDED(yScale->PixelToValue(py, y));
}

std::optional<size_t> FindNearestPoint(IScale* xScale, IScale* yScale, double x, double y,
                                       std::span<const float> xs, std::span<const float> ys) {
  ScaleTransform tx = GetScaleTransform(xScale), ty = GetScaleTransform(yScale);
  int mx = ValueToPixel(x, tx), my = ValueToPixel(y, ty);
  std::optional<size_t> best;
  float bestDistance = 0;
  size_t rows = std::min(xs.size(), ys.size());
  for (size_t i = 0; i < rows; ++i) {
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
    float dx = float(ValueToPixel(xs[i], tx) - mx), dy = float(ValueToPixel(ys[i], ty) - my);
    float d = std::sqrt(dx * dx + dy * dy);
    if (!best || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace GUILib
