// The read-out's search: the row of a trace nearest a mouse position, measured
// in pixels through the two axis scales.
#pragma once

#include <optional>
#include <span>

#include "platform/host/IScale.h"

namespace GUILib {

// The mouse position's values: each scale's PixelToValue of the pixel (x from
// the mouse's x, y from its y). False when a scale is missing or refuses.
bool PixelToValues(IScale* xScale, IScale* yScale, int px, int py, double* x, double* y);

// The index of the row whose pixel point lies nearest the point of values
// (x, y): the distance is taken in single precision between clamped, truncated
// pixels, and the first row at the smallest distance wins. Rows with a
// non-finite value are never chosen. None for no rows.
std::optional<size_t> FindNearestPoint(IScale* xScale, IScale* yScale, double x, double y,
                                       std::span<const float> xs, std::span<const float> ys);

}  // namespace GUILib
