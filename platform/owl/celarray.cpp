/*
 * Treats one owned bitmap as a horizontal strip of cels, numbered from 0, and copies single cels
 * out through a temporary memory DC.
 */
#include "platform/owl/celarray.h"

namespace OWL {

TCelArray::TCelArray(TBitmap* bitmap, int numCels, TSize celSize)
    : bitmap_(bitmap), numCels_(numCels < 1 ? 1 : numCels), celSize_(celSize) {
  // A 48 by 16 bitmap with 3 cels gives cels of 16 by 16; cel 2 then starts at x = 32.
  if (celSize_.cx <= 0 || celSize_.cy <= 0)
    celSize_ = TSize(bitmap_ ? bitmap_->Width() / numCels_ : 0, bitmap_ ? bitmap_->Height() : 0);
}

TRect TCelArray::CelRect(int index) const {
  return TRect(TPoint(index * celSize_.cx, 0), celSize_);
}

bool TCelArray::BitBlt(int index, TDC& dst, int x, int y, DWORD rop) const {
  if (!bitmap_ || index < 0 || index >= numCels_) return false;
  TMemoryDC memory(dst);
  memory.SelectObject(*bitmap_);
  TRect from = CelRect(index);
  return ::BitBlt(dst, x, y, from.Width(), from.Height(), memory, from.left, from.top, rop);
}

}  // namespace OWL
