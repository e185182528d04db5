// TCelArray: one bitmap holding a row of equally sized pictures (cels), as the
// glyph button keeps its up, pressed and disabled glyphs.
#pragma once

#include <memory>

#include "platform/owl/dc.h"

namespace OWL {

class TCelArray {
 public:
  // Takes over the bitmap. A cel size of 0 by 0 splits the bitmap's width into
  // numCels cels of its full height.
  TCelArray(TBitmap* bitmap, int numCels, TSize celSize = TSize(0, 0));
  TCelArray(const TCelArray&) = delete;
  TCelArray& operator=(const TCelArray&) = delete;

  int NumCels() const { return numCels_; }
  TSize CelSize() const { return celSize_; }
  // The cel's rectangle inside the bitmap.
  TRect CelRect(int index) const;
  TBitmap& GetBitmap() const { return *bitmap_; }
  // Copies a cel to (x, y) of the destination.
  bool BitBlt(int index, TDC& dst, int x, int y, DWORD rop = SRCCOPY) const;

 private:
  std::unique_ptr<TBitmap> bitmap_;
  int numCels_;
  TSize celSize_;
};

}  // namespace OWL
