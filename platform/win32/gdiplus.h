// GDI+ as the module uses it: start-up, bitmaps on Cairo ARGB32 surfaces
// (premultiplied, as PARGB), graphics over an HDC or an image, solid fills, and
// drawing images through image attributes (remap table, then colour matrix).
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/win32/objidl.h"
#include "platform/win32/wingdi.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using PixelFormat = INT;

// Declares the types through which callers load, inspect, lock and draw images. Operations report
// a Status directly, while constructors store theirs for GetLastStatus. The static factories
// return new objects that the caller must delete, and these can be in a failed state, so the
// status needs checking before use. Graphics borrows the image or DC it draws on, which must
// therefore outlive it. Brushes and image attributes hold copies of their settings and are read at
// the time of each drawing call.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  GdiplusNotInitialized = 18,
};

// These four are the formats LockBits accepts. For a stored image the format decides what is
// reported and whether alpha is forced to 255, not how the pixels lie in memory.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// The modes are bits: read fills the lock buffer from the image, write copies it back on unlock,
// and 1 | 2 = 3 does both.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
// DrawImage accepts only UnitPixel for its source rectangle.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };
enum ColorAdjustType { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1 };
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
// Drawing tells only nearest neighbour apart; the other modes scale with a bilinear filter.
enum InterpolationMode {
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};
// HighQuality and AntiAlias switch antialiasing on for image targets; the other modes leave it off
// there.
enum SmoothingMode { SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1, SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4 };
enum PixelOffsetMode { PixelOffsetModeDefault = 0, PixelOffsetModeHighSpeed = 1, PixelOffsetModeHighQuality = 2, PixelOffsetModeNone = 3, PixelOffsetModeHalf = 4 };

struct GdiplusStartupInput {
  // GdiplusStartup rejects any value but 1.
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// A straight, not premultiplied, colour packed with alpha in the top byte, then red, green and
// blue.
class Color {
 public:
  Color() : argb_(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
  explicit Color(ARGB argb) : argb_(argb) {}
  BYTE GetA() const { return (BYTE)(argb_ >> 24); }
  BYTE GetR() const { return (BYTE)(argb_ >> 16); }
  BYTE GetG() const { return (BYTE)(argb_ >> 8); }
  BYTE GetB() const { return (BYTE)argb_; }
  ARGB GetValue() const { return argb_; }
  void SetValue(ARGB v) { argb_ = v; }
  // Drops the alpha, and the byte order differs: red 1, green 2, blue 3 is 0x030201 as a COLORREF
  // but 0xFF010203 here.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
  void SetFromCOLORREF(COLORREF c) { argb_ = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Widening each byte before the shift matters, because 255 << 24 would not fit a signed int.
    return ((ARGB)a << 24) | ((ARGB)r << 16) | ((ARGB)g << 8) | (ARGB)b;
  }
  // Transparent is white with alpha 0. A fully transparent pixel reads back as 0, not as this
  // value.
  enum : ARGB { Black = 0xFF000000u, White = 0xFFFFFFFFu, Transparent = 0x00FFFFFFu };

 private:
  ARGB argb_;
};

// X + Width and Y + Height are the first positions past the rectangle. DrawImage takes negative
// sizes as mirroring, while LockBits refuses them.
struct Rect {
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT X = 0, Y = 0, Width = 0, Height = 0;
};
struct RectF {
  RectF() = default;
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL X = 0, Y = 0, Width = 0, Height = 0;
};

// Indexed as m[input][output], with inputs red, green, blue, alpha and a constant 1, so the last
// row holds the offsets.
struct ColorMatrix {
  REAL m[5][5];
};
// The old colour has to match a pixel exactly, alpha included, for the new one to replace it.
struct ColorMap {
  Color oldColor;
  Color newColor;
};

// Filled by LockBits and handed back to UnlockBits, which recognises the lock by Scan0. The
// pointer is valid only while the lock is held.
struct BitmapData {
  UINT Width;
  UINT Height;
  INT Stride;
  // The type is qualified because the member has the same name.
  Gdiplus::PixelFormat PixelFormat;
  void* Scan0;
  UINT_PTR Reserved;
};

class Brush {
 public:
  // The virtual destructor also makes the class polymorphic, which the dynamic_cast in
  // FillRectangle relies on.
  virtual ~Brush() = default;
  Status GetLastStatus() const { return Ok; }
};
class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& c) : color_(c) {}
  Status GetColor(Color* c) const {
    if (!c) return InvalidParameter;
    *c = color_;
    return Ok;
  }
  Status SetColor(const Color& c) {
    color_ = c;
    return Ok;
  }

 private:
  Color color_;
};

// Holds one remap table and one matrix, both copied from the caller. The adjust type does not
// select between separate sets.
class ImageAttributes {
 public:
  Status SetRemapTable(UINT count, const ColorMap* map, ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearRemapTable(ColorAdjustType type = ColorAdjustTypeDefault);
  Status SetColorMatrix(const ColorMatrix* m, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
  Status GetLastStatus() const { return Ok; }
  // Applies remap then matrix to one straight (not premultiplied) ARGB value.
  ARGB Apply(ARGB in) const;

 private:
  // Searched from front to back, so the order decides between duplicate old colours.
  std::vector<ColorMap> remap_;
  // Tells whether matrix_ applies; its initial all-zero value would otherwise turn every pixel
  // into transparent black.
  bool hasMatrix_ = false;
  ColorMatrix matrix_{};
};

struct ImageData;  // the pixels behind an image

// Sole owner of its pixels. The data pointer is null when loading failed, and the size getters
// then return 0.
class Image {
 public:
  // Defined where ImageData is complete, because the unique_ptr has to be able to delete it.
  virtual ~Image();
  UINT GetWidth() const;
  UINT GetHeight() const;
  PixelFormat GetPixelFormat() const;
  Status GetLastStatus() const { return status_; }
  // Lends the pointer without giving up ownership; it is null for a failed image.
  ImageData* Data() const { return data_.get(); }  // for the platform

 protected:
  Image() = default;
  std::unique_ptr<ImageData> data_;
  Status status_ = Ok;
};

class Bitmap : public Image {
 public:
  // A blank bitmap; 32-bit premultiplied ARGB unless asked otherwise. Pixels start transparent.
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  // Decodes a PNG (or BMP) image held in memory.
  Bitmap(const BYTE* data, size_t size);
  // Decodes the stream's bytes from its current position to its end.
  explicit Bitmap(IStream* stream);
  static Bitmap* FromStream(IStream* stream) { return new Bitmap(stream); }
  // A copy of a GDI bitmap: 32-bit RGB pixels, or 24-bit from a 24-bit one.
  static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);
  static Bitmap* FromMemory(const BYTE* data, size_t size) { return new Bitmap(data, size); }
  // From a BITMAP resource of the module.
  static Bitmap* FromResource(HINSTANCE instance, const WCHAR* name);
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* out);
  Status UnlockBits(BitmapData* data);
  Status GetPixel(INT x, INT y, Color* out) const;
  Status SetPixel(INT x, INT y, const Color& c);
  Status GetHBITMAP(const Color& background, HBITMAP* out) const;

 private:
  // Private, since it makes a bitmap with status Ok but no pixels; the factories fill in one or
  // the other before returning it.
  Bitmap() = default;
};

// An SVG document rendered at a pixel size into a new 32-bit PARGB bitmap; null
// when the document does not parse or the size is not positive.
Bitmap* RenderSvgBitmap(const BYTE* data, size_t size, INT width, INT height);

// Draws on exactly one target, chosen by the constructor. Copying is disabled.
class Graphics {
 public:
  explicit Graphics(HDC hdc);
  explicit Graphics(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  Status Clear(const Color& c);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h);
  Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
  Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, INT x, INT y, INT w, INT h);
  Status DrawImage(Image* image, const Rect& dest) { return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height); }
  Status DrawImage(Image* image, const Rect& dest, INT sx, INT sy, INT sw, INT sh, Unit unit,
                   const ImageAttributes* attrs = nullptr, void* callback = nullptr, void* callbackData = nullptr);
  // Affects later DrawImage calls that change the size; equal-size draws use nearest regardless.
  Status SetInterpolationMode(InterpolationMode m) {
    interpolation_ = m;
    return Ok;
  }
  Status SetSmoothingMode(SmoothingMode m) {
    smoothing_ = m;
    return Ok;
  }
  Status SetPixelOffsetMode(PixelOffsetMode) { return Ok; }
  Status GetLastStatus() const { return status_; }

 private:
  // The box is in world coordinates and should enclose what fn draws. Callers pass lambdas that
  // capture locals by reference, so fn must run before this returns.
  Status Draw(const RECT& box, const std::function<void(cairo_t*)>& fn);
  HDC hdc_ = nullptr;
  Image* image_ = nullptr;
  InterpolationMode interpolation_ = InterpolationModeBilinear;
  SmoothingMode smoothing_ = SmoothingModeNone;
  // Set only by the constructors. A later drawing call that fails returns its error without
  // storing it here.
  Status status_ = Ok;
};

}  // namespace Gdiplus
