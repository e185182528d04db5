// Owners of GDI+ bitmaps loaded from a module's resources (a decoded image, or an
// SVG document rendered at a pixel size), and the recipe for drawing an image
// greyed out.
#pragma once

#include "platform/win32/gdiplus.h"
#include "platform/win32/windows.h"

// Owns one GDI+ bitmap, which may be null.
class TGdiPlusBitmap {
 public:
  TGdiPlusBitmap() = default;
  TGdiPlusBitmap(const TGdiPlusBitmap&) = delete;
  TGdiPlusBitmap& operator=(const TGdiPlusBitmap&) = delete;
  virtual ~TGdiPlusBitmap() { Empty(); }

  Gdiplus::Bitmap* Get() const { return bitmap_; }
  operator Gdiplus::Bitmap*() const { return bitmap_; }
  // Hands the bitmap over to the caller.
  Gdiplus::Bitmap* Release() {
    Gdiplus::Bitmap* b = bitmap_;
    bitmap_ = nullptr;
    return b;
  }

 protected:
  void Empty() {
    delete bitmap_;
    bitmap_ = nullptr;
  }
  Gdiplus::Bitmap* bitmap_ = nullptr;
};

// A bitmap decoded from a resource of any type GDI+ reads (PNG, ...). A copy of
// the resource data stays in a locked movable block for the bitmap's lifetime.
class TGdiPlusBitmapResource : public TGdiPlusBitmap {
 public:
  TGdiPlusBitmapResource() = default;
  ~TGdiPlusBitmapResource() override;

  bool LoadFromResource(LPCWSTR name, LPCWSTR type, HINSTANCE instance);
  bool LoadFromResource(UINT id, LPCWSTR type, HINSTANCE instance) {
    return LoadFromResource(MAKEINTRESOURCEW(id), type, instance);
  }
  HGLOBAL Block() const { return block_; }

 private:
  void FreeBlock();
  HGLOBAL block_ = nullptr;
};

// A bitmap rendered from an "SVG" resource at a pixel size, 32-bit premultiplied ARGB.
class TGdiPlusBitmapSVGResource : public TGdiPlusBitmap {
 public:
  TGdiPlusBitmapSVGResource() = default;
  ~TGdiPlusBitmapSVGResource() override = default;

  bool LoadFromResource(LPCWSTR name, SIZE pixels, HINSTANCE instance);
  bool LoadFromResource(UINT id, SIZE pixels, HINSTANCE instance) {
    return LoadFromResource(MAKEINTRESOURCEW(id), pixels, instance);
  }
};

// Light, slightly bluish grey: red and green a*(r+g+b)+0.4, blue c*(r+g+b)+0.4.
const Gdiplus::ColorMatrix& DisabledGlyphMatrix();

// Opaque RGB(192, 192, 192) to transparent black, for images without their own alpha.
void SetClassicGlyphRemap(Gdiplus::ImageAttributes& attributes);

// Draws the whole image into dest greyed out.
Gdiplus::Status GreyOutImageAttributes(Gdiplus::Graphics& graphics, Gdiplus::Image* image,
                                       const Gdiplus::Rect& dest);
