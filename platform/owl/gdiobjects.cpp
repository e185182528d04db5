/*
 * Creates GDI objects and passes each new handle to TGdiObject as owned, so the destructor deletes
 * it. When creation fails the handle is null: IsValid is false and nothing is deleted.
 */
#include "platform/owl/gdiobjects.h"

namespace OWL {

TGdiObject::~TGdiObject() {
  if (handle_ && owned_) DeleteObject(handle_);
}

TPen::TPen(const TColor& colour, int width, int style)
    : TGdiObject(CreatePen(style, width, colour.GetValue()), true) {}

TPen::TPen(const LOGPEN& logPen) : TGdiObject(CreatePenIndirect(&logPen), true) {}

TBrush::TBrush(const TColor& colour) : TGdiObject(CreateSolidBrush(colour.GetValue()), true) {}

TFont::TFont(const LOGFONTW& logFont) : TGdiObject(CreateFontIndirectW(&logFont), true) {}

LOGFONTW TFont::GetLogFont() const {
  // Zeroed first, so a null font yields an empty LOGFONTW instead of stray values.
  LOGFONTW lf{};
  GetObjectW(GetHandle(), sizeof lf, &lf);
  return lf;
}

TBitmap::TBitmap(HINSTANCE instance, LPCWSTR resourceId) : TGdiObject(LoadBitmapW(instance, resourceId), true) {}

// The colour format follows the device context; a new memory context holds a monochrome bitmap, so
// pass a screen or window one for colour.
TBitmap::TBitmap(HDC compatible, int width, int height)
    : TGdiObject(CreateCompatibleBitmap(compatible, width, height), true) {}

int TBitmap::Width() const {
  BITMAP bm{};
  // Returns 0 without a handle or when GetObjectW fails.
  return GetHandle() && GetObjectW(GetHandle(), sizeof bm, &bm) ? int(bm.bmWidth) : 0;
}

int TBitmap::Height() const {
  BITMAP bm{};
  return GetHandle() && GetObjectW(GetHandle(), sizeof bm, &bm) ? int(bm.bmHeight) : 0;
}

// CreateRectRgn leaves out the right and bottom edges, just as TRect does.
TRegion::TRegion(const TRect& rect) : TGdiObject(CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom), true) {}

}  // namespace OWL
