/*
 * Draws a cursor mark by loading its bitmap on each call and XORing it onto the target DC.
 */
#include "graph/CCursor.h"

#include "platform/win32/module.h"
#include "platform/win32/resources.h"

namespace GUILib {

CBitmapCursor::CBitmapCursor(const OWL::TModule* module, int bitmapId, const OWL::TPoint& hotspot)
    : module_(module), bitmapId_(bitmapId), hotspot_(hotspot) {}

void CBitmapCursor::Draw(OWL::TDC& dc) {
  HINSTANCE instance =
      module_ ? module_->GetHandle() : win32::ModuleFromAddress(reinterpret_cast<const void*>(&kGraphCursorBitmap));
  OWL::TBitmap bitmap(instance, MAKEINTRESOURCEW(bitmapId_));
  if (!bitmap.IsValid()) return;
  OWL::TMemoryDC memory(dc);
  memory.SelectObject(bitmap);
  // Puts the hotspot on the point: point (100, 50) with hotspot (8, 8) places the bitmap's corner
  // at (92, 42).
  OWL::TPoint at = GetPoint().OffsetBy(-hotspot_.x, -hotspot_.y);
  dc.BitBlt(OWL::TRect(at, bitmap.Size()), memory, OWL::TPoint(0, 0), SRCINVERT);
  // The bitmap must leave the memory DC before it is destroyed.
  memory.RestoreBitmap();
}

}  // namespace GUILib
