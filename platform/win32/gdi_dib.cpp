// Bitmaps from packed DIB data, checked against truncation before any pixel is read.
#include <cstring>

#include "platform/win32/errors.h"
#include "platform/win32/gdi_internal.h"
#include "platform/win32/gdisurface.h"

// Validates a packed DIB, a header followed by optional masks, colour table and pixel rows, and
// turns it into a bitmap. All sizes are computed and compared with the buffer first; then the
// header and a full-length table are copied aside, and 32-bit data with alpha takes its own route.
// Failures return null with ERROR_INVALID_PARAMETER set.
HBITMAP win32::gdi::CreateBitmapFromPackedDib(const void* data, size_t size) {
  auto fail = [] {
    SetLastError(ERROR_INVALID_PARAMETER);
    return (HBITMAP) nullptr;
  };
  if (!data || size < sizeof(BITMAPINFOHEADER)) return fail();
  BITMAPINFOHEADER h;
  // Copied out because the data may not be aligned for the structure.
  std::memcpy(&h, data, sizeof h);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size) return fail();
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 0x8000 || h.biHeight > 0x8000 || h.biHeight < -0x8000)
    return fail();
  if (h.biPlanes != 1 || (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount == 32)))
    return fail();
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return fail();
  size_t colours = bpp <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bpp)) : 0;
  if (colours > 256) return fail();
  size_t masks = h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
  size_t rows = (size_t)(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, so 12 bytes.
  size_t stride = (((size_t)h.biWidth * bpp + 31) / 32) * 4;
  size_t bitsAt = h.biSize + masks + colours * sizeof(RGBQUAD);
  // Testing bitsAt first keeps the subtraction from wrapping below zero.
  if (bitsAt > size || rows * stride > size - bitsAt) return fail();
  // A full colour table whatever biClrUsed says, so every index is defined.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  std::memcpy(info.data(), &h, sizeof h);
  if (colours)
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), static_cast<const BYTE*>(data) + h.biSize + masks,
                colours * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  // The copied table follows a plain header, so a larger source header size would misplace it.
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  const BYTE* bits = static_cast<const BYTE*>(data) + bitsAt;
  if (bpp == 32) {
    // With any alpha present the bitmap keeps it (premultiplied, as 32-bit DIBs carry it).
    bool alpha = false;
    // Checks each pixel's fourth byte and stops at the first that isn't zero.
    for (size_t i = 0; i < rows * stride && !alpha; i += 4) alpha = bits[i + 3] != 0;
    if (alpha) {
      Bitmap* b = NewBitmap(h.biWidth, (int)rows, 32, true);
      if (!b) return fail();
      b->dib = true;
      HBITMAP hb = reinterpret_cast<HBITMAP>(Register(b));
      SetDIBits(nullptr, hb, 0, (UINT)rows, bits, bi, DIB_RGB_COLORS);
      return hb;
    }
  }
  HBITMAP hb = CreateDIBitmap(nullptr, &bi->bmiHeader, CBM_INIT, bits, bi, DIB_RGB_COLORS);
  if (hb) {
    if (Bitmap* b = AsBitmap(hb)) b->bitsPixel = bpp == 32 ? 32 : bpp;
  }
  return hb ? hb : fail();
}
