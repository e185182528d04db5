// Keeping a window rectangle on the work area of its monitor.
#pragma once

#include "platform/win32/windef.h"

namespace WYKControls {
// Moves the rectangle (screen coordinates) into the work area of the nearest
// monitor without changing its size; one larger than the work area ends on its
// top and left edges.
void ClampToWorkArea(RECT& rect);
// The rectangle centred on the work area of its nearest monitor, then clamped.
RECT CentreOnWorkArea(const RECT& rect);
}  // namespace WYKControls
