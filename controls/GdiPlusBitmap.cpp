/*
 * Loads images from module resources into GDI+ bitmaps and draws images greyed out. Both loaders
 * drop the old bitmap first, pass the resource data through a stream, and accept the result only
 * if GDI+ reports it usable, so a failed load leaves the object without a bitmap. For greying,
 * GreyOutImageAttributes combines the colour remap, where it applies, and the matrix in one set of
 * attributes.
 */
#include "controls/GdiPlusBitmap.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <vector>

#include "platform/win32/globalmem.h"
#include "platform/win32/module.h"
#include "platform/win32/objidl.h"
#include "platform/win32/resources.h"

TGdiPlusBitmapResource::~TGdiPlusBitmapResource() {
  FreeBlock();
  Empty();
}

void TGdiPlusBitmapResource::FreeBlock() {
  if (!block_) return;
  GlobalUnlock(block_);
  GlobalFree(block_);
  block_ = nullptr;
}

bool TGdiPlusBitmapResource::LoadFromResource(LPCWSTR name, LPCWSTR type, HINSTANCE instance) {
  Empty();
  FreeBlock();

  HRSRC res = FindResourceW(instance, name, type);
  if (!res) return false;
  DWORD size = SizeofResource(instance, res);
  if (size == 0) return false;
  HGLOBAL loaded = LoadResource(instance, res);
  if (!loaded) return false;
  const void* data = LockResource(loaded);
  if (!data) return false;

  // CreateStreamOnHGlobal needs a movable block from GlobalAlloc, which resource memory is not, so
  // the data is copied.
  block_ = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block_) return false;
  void* copy = GlobalLock(block_);
  if (!copy) {
    GlobalFree(block_);
    block_ = nullptr;
    return false;
  }
  std::memcpy(copy, data, size);

  IStream* stream = nullptr;
  // FALSE keeps the block alive when the stream is released; this object frees it.
  if (CreateStreamOnHGlobal(block_, FALSE, &stream) == S_OK && stream) {
    bitmap_ = Gdiplus::Bitmap::FromStream(stream);
    stream->Release();
  }
  // FromStream can return an object even when decoding failed, so the status counts as well.
  if (bitmap_ && bitmap_->GetLastStatus() == Gdiplus::Ok) return true;
  Empty();
  FreeBlock();
  return false;
}

namespace {

using MakeMemStream = IStream* (*)(const BYTE*, UINT);

// The shell utility library's memory-stream function, bound by ordinal once.
MakeMemStream MemStreamFunction() {
  // Looked up on the first call and kept, a null included; the library stays loaded so that the
  // pointer remains valid.
  static MakeMemStream fn = [] {
    HMODULE lib = LoadLibraryW(L"shlwapi.dll");
    return lib ? reinterpret_cast<MakeMemStream>(GetProcAddress(lib, MAKEINTRESOURCEA(12))) : nullptr;
  }();
  return fn;
}

bool ReadAll(IStream* stream, std::vector<BYTE>& out) {
  BYTE chunk[4096];
  for (;;) {
    ULONG got = 0;
    HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    out.insert(out.end(), chunk, chunk + got);
    if (FAILED(hr)) return false;
    // A short read marks the end: 10000 bytes arrive as 4096, 4096 and 1808, while 8192 need a
    // third read of 0.
    if (got < sizeof chunk) return true;
  }
}

}  // namespace

bool TGdiPlusBitmapSVGResource::LoadFromResource(LPCWSTR name, SIZE pixels, HINSTANCE instance) {
  Empty();
  if (pixels.cx <= 0 || pixels.cy <= 0) return false;

  HRSRC res = FindResourceW(instance, name, L"SVG");
  if (!res) return false;
  DWORD size = SizeofResource(instance, res);
  if (size == 0) return false;
  HGLOBAL loaded = LoadResource(instance, res);
  const auto* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!data) return false;

  MakeMemStream make = MemStreamFunction();
  if (!make) return false;
  IStream* stream = make(data, size);
  if (!stream) return false;
  std::vector<BYTE> document;
  bool read = ReadAll(stream, document);
  stream->Release();
  if (!read || document.empty()) return false;

  bitmap_ = Gdiplus::RenderSvgBitmap(document.data(), document.size(), pixels.cx, pixels.cy);
  if (bitmap_ && bitmap_->GetLastStatus() == Gdiplus::Ok) return true;
  Empty();
  return false;
}

// Rows are the input channels and the last row is the offset. With a about 0.223 and c about
// 0.246, black becomes 0.4 in each channel, pure red 0.62, 0.62, 0.65, and white exceeds 1 and is
// clamped.
const Gdiplus::ColorMatrix& DisabledGlyphMatrix() {
  static const Gdiplus::ColorMatrix matrix = [] {
    const double deg = std::numbers::pi / 180.0;
    const auto a = static_cast<Gdiplus::REAL>(0.4 * std::cos(38.0 * deg) * std::cos(45.0 * deg));
    const auto c = static_cast<Gdiplus::REAL>(0.4 * std::sin(38.0 * deg));
    return Gdiplus::ColorMatrix{{
        {a, a, c, 0, 0},
        {a, a, c, 0, 0},
        {a, a, c, 0, 0},
        {0, 0, 0, 1, 0},
        {0.4f, 0.4f, 0.4f, 0, 1},
    }};
  }();
  return matrix;
}

void SetClassicGlyphRemap(Gdiplus::ImageAttributes& attributes) {
  Gdiplus::ColorMap map;
  map.oldColor = Gdiplus::Color(0xFFC0C0C0u);
  map.newColor = Gdiplus::Color(0u);
  attributes.SetRemapTable(1, &map);
}

Gdiplus::Status GreyOutImageAttributes(Gdiplus::Graphics& graphics, Gdiplus::Image* image,
                                       const Gdiplus::Rect& dest) {
  if (!image) return Gdiplus::InvalidParameter;
  Gdiplus::ImageAttributes attributes;
  // Premultiplied bitmaps carry their own alpha, so light grey in them is real colour and is not
  // made transparent.
  if (image->GetPixelFormat() != Gdiplus::PixelFormat32bppPARGB) SetClassicGlyphRemap(attributes);
  attributes.SetColorMatrix(&DisabledGlyphMatrix());
  return graphics.DrawImage(image, dest, 0, 0, INT(image->GetWidth()), INT(image->GetHeight()),
                            Gdiplus::UnitPixel, &attributes);
}
