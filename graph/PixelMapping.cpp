/*
 * Reads an axis scale's transform and applies it to single values.
 */
#include "graph/PixelMapping.h"

#include <cmath>

namespace GUILib {

ScaleTransform GetScaleTransform(IScale* scale) {
  ScaleTransform t;
  if (!scale) return t;
  double factor = 1.0, offset = 0.0;
  if (SUCCEEDED(scale->GetTransform(&factor, &offset))) t = {factor, offset};
  return t;
}

int ValueToPixel(double value, const ScaleTransform& t) {
  double p = (value + t.offset) * t.factor;
  // NaN fails both clamp comparisons below, and converting it to int would be undefined.
  if (std::isnan(p)) return 0;
  if (p > kPixelClamp) p = kPixelClamp;
  if (p < -kPixelClamp) p = -kPixelClamp;
  return static_cast<int>(p);
}

}  // namespace GUILib
