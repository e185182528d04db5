// Data values to plot pixels through an axis scale: (value + offset) x factor,
// clamped to -16000..16000 so that huge values cannot overflow device
// coordinates, and truncated toward zero.
#pragma once

#include "platform/host/IScale.h"

namespace GUILib {

inline constexpr double kPixelClamp = 16000.0;

struct ScaleTransform {
  double factor = 1.0;
  double offset = 0.0;
};

// The scale's transform; a null scale or a failed call gives factor 1, offset 0.
ScaleTransform GetScaleTransform(IScale* scale);

// The pixel of a value, relative to the scale's origin. NaN maps to 0.
int ValueToPixel(double value, const ScaleTransform& t);

}  // namespace GUILib
