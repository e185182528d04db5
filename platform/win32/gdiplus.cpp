// GDI+ over Cairo image surfaces.
#include "platform/win32/gdiplus.h"

#include <librsvg/rsvg.h>

#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/win32/gdi_internal.h"

namespace Gdiplus {

// Keeps every image as a premultiplied 32-bit Cairo surface and draws onto such a surface or onto
// a GDI device context. Decoders, GDI copies and blank bitmaps all end in an ImageData, so pixel
// access, locking and drawing deal with one memory layout whatever format the image reports.
// Callers see straight colours; two small helpers convert at the border. The fill, clear and image
// calls on Graphics each build a callback that Draw runs against an image, a live DC or a
// recording DC. Direct pixel access is bracketed by a Cairo flush before and a dirty mark after
// writing.
struct ImageData {
  ~ImageData() {
    if (surface) cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface = nullptr;  // ARGB32, premultiplied
  PixelFormat format = PixelFormat32bppPARGB;
  std::vector<BYTE> lockBuffer;
  Rect lockRect;
  UINT lockFlags = 0;
  PixelFormat lockFormat = 0;
};

namespace {

std::atomic<int> g_started{0};

// The caller owns the returned surface. Cairo clears a new image surface to zero, which in this
// format is fully transparent.
cairo_surface_t* NewSurface(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  return s;
}

// Undoes premultiplication with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 =
// 128. Alpha 0 returns 0 early because there is no colour to recover and the division would fail.
// The clamp covers a colour byte larger than its alpha. Bytes lie in memory as blue, green, red,
// alpha.
inline ARGB Straight(const unsigned char* p) {
  unsigned a = p[3];
  if (a == 0) return 0;
  auto un = [a](unsigned v) { return (unsigned)std::min(255u, (v * 255 + a / 2) / a); };
  return ((ARGB)a << 24) | (un(p[2]) << 16) | (un(p[1]) << 8) | un(p[0]);
}
// Inverse of Straight, rounded to nearest: 128 at alpha 128 gives (16384 + 127) / 255 = 64. Low
// alpha loses colour for good: 100 at alpha 1 gives 227 / 255 = 0, so it reads back as 0.
inline void Premultiplied(ARGB c, unsigned char* p) {
  unsigned a = c >> 24;
  auto pm = [a](unsigned v) { return (unsigned char)((v * a + 127) / 255); };
  p[0] = pm(c & 0xFF);
  p[1] = pm((c >> 8) & 0xFF);
  p[2] = pm((c >> 16) & 0xFF);
  p[3] = (unsigned char)a;
}

// Formats without alpha still occupy four bytes per pixel in the surface, so writers use this test
// to keep the alpha byte at 255.
bool Opaque(PixelFormat f) { return f == PixelFormat24bppRGB || f == PixelFormat32bppRGB; }

}  // namespace

// The token is just the start count after this call, and shutdown ignores it. Only version 1 is
// accepted.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
  if (!token || !input || input->GdiplusVersion != 1) return InvalidParameter;
  *token = (ULONG_PTR)++g_started;
  return Ok;
}
void GdiplusShutdown(ULONG_PTR) { --g_started; }

// ---- image attributes -----------------------------------------------------------

Status ImageAttributes::SetRemapTable(UINT count, const ColorMap* map, ColorAdjustType) {
  if (!map && count) return InvalidParameter;
  remap_.assign(map, map + count);
  return Ok;
}
Status ImageAttributes::ClearRemapTable(ColorAdjustType) {
  remap_.clear();
  return Ok;
}
Status ImageAttributes::SetColorMatrix(const ColorMatrix* m, ColorMatrixFlags, ColorAdjustType) {
  if (!m) return InvalidParameter;
  matrix_ = *m;
  hasMatrix_ = true;
  return Ok;
}
// Only the flag is dropped; the old values stay in matrix_ but Apply does not read them while the
// flag is false.
Status ImageAttributes::ClearColorMatrix(ColorAdjustType) {
  hasMatrix_ = false;
  return Ok;
}

ARGB ImageAttributes::Apply(ARGB in) const {
  ARGB c = in;
  // The first matching entry wins and the search stops, so a replaced colour is not remapped again
  // by a later entry. The comparison covers all 32 bits, alpha included.
  for (const ColorMap& m : remap_)
    if (m.oldColor.GetValue() == c) {
      c = m.newColor.GetValue();
      break;
    }
  if (!hasMatrix_) return c;
  // The pixel becomes the row vector red, green, blue, alpha, 1, each channel scaled to 0..1. The
  // constant 1 makes matrix row 4 an offset added to the result.
  REAL v[5] = {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, (c >> 24) / 255.0f, 1.0f};
  BYTE out[4];
  for (int j = 0; j < 4; ++j) {
    REAL s = 0;
    // Column j yields output channel j, and column 4 is not read. With an identity matrix whose
    // m[4][0] is 0.5, a red of 0 becomes 0.5, which the rounding below turns into 128.
    for (int i = 0; i < 5; ++i) s += v[i] * matrix_.m[i][j];
    // Clamping comes before the cast to BYTE, since a sum outside 0..1 would not fit a byte.
    s = std::min(1.0f, std::max(0.0f, s));
    out[j] = (BYTE)std::floor(s * 255.0f + 0.5f);
  }
  return Color::MakeARGB(out[3], out[0], out[1], out[2]);
}

// ---- images ---------------------------------------------------------------------

Image::~Image() = default;
// An image that failed to load has no data and reports a width of 0, as the height and format
// getters do.
UINT Image::GetWidth() const { return data_ ? (UINT)cairo_image_surface_get_width(data_->surface) : 0; }
UINT Image::GetHeight() const { return data_ ? (UINT)cairo_image_surface_get_height(data_->surface) : 0; }
PixelFormat Image::GetPixelFormat() const { return data_ ? data_->format : 0; }

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  if (width <= 0 || height <= 0) {
    status_ = InvalidParameter;
    return;
  }
  data_ = std::make_unique<ImageData>();
  data_->surface = NewSurface(width, height);
  data_->format = format;
  // The new surface is transparent, so a format without alpha is painted black to set each alpha
  // byte to 255.
  if (Opaque(format)) {
    cairo_t* cr = cairo_create(data_->surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
}

namespace {
// Cursor over the caller's bytes for Cairo's PNG reader. It borrows the data, which must stay
// valid while the PNG is being decoded.
struct ReadState {
  const BYTE* data;
  size_t size, at;
};
}  // namespace

Bitmap::Bitmap(const BYTE* data, size_t size) {
  // Failure is the starting state, so each early return below leaves this status and no data; a
  // successful decode sets Ok at its end.
  status_ = UnknownImageFormat;
  if (!data || size < 8) return;
  static const BYTE png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::memcmp(data, png, 8) == 0) {
    ReadState rs{data, size, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* c, unsigned char* out, unsigned int n) {
          auto* r = static_cast<ReadState*>(c);
          // Cairo expects exactly n bytes or an error, so a truncated file fails here instead of
          // delivering a partial block.
          if (r->at + n > r->size) return CAIRO_STATUS_READ_ERROR;
          std::memcpy(out, r->data + r->at, n);
          r->at += n;
          return CAIRO_STATUS_SUCCESS;
        },
        &rs);
    // Cairo reports failure through a surface in an error state, not a null pointer, and that
    // surface is still released.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return;
    }
    data_ = std::make_unique<ImageData>();
    // Cairo picks the surface format from the PNG: ARGB32 when there is alpha to keep. The pixels
    // are then copied into an ARGB32 surface in either case, because the rest of the code assumes
    // four bytes with a valid alpha.
    bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    data_->format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    data_->surface = NewSurface(w, h);
    cairo_t* cr = cairo_create(data_->surface);
    cairo_set_source_surface(cr, s, 0, 0);
    // SOURCE copies colour and alpha as they are instead of blending them with the target.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    status_ = Ok;
    return;
  }
  if (data[0] == 'B' && data[1] == 'M' && size > 14 + sizeof(BITMAPINFOHEADER)) {
    // A BMP file: file header, info header, colours, pixels.
    DWORD off;
    // The header fields are copied out with memcpy because the caller's buffer need not be aligned
    // for them.
    std::memcpy(&off, data + 10, 4);
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, data + 14, sizeof bih);
    if (off >= size || bih.biWidth <= 0 || bih.biHeight == 0 || bih.biWidth > 32768 || std::abs(bih.biHeight) > 32768)
      return;
    // The sign of biHeight only tells the row order, so its absolute value counts the rows. Rows
    // are padded to four bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
    // bytes.
    size_t rows = (size_t)std::abs(bih.biHeight), stride = (((size_t)bih.biWidth * bih.biBitCount + 31) / 32) * 4;
    if (off + rows * stride > size) return;
    std::vector<BYTE> info(data + 14, data + off);
    HBITMAP hb = CreateDIBitmap(nullptr, &bih, CBM_INIT, data + off, reinterpret_cast<BITMAPINFO*>(info.data()), 0);
    if (!hb) return;
    // FromHBITMAP copies the pixels, so the GDI bitmap can be deleted straight after.
    std::unique_ptr<Bitmap> b(FromHBITMAP(hb, nullptr));
    DeleteObject(hb);
    if (!b || b->status_ != Ok) return;
    data_ = std::move(b->data_);
    // The format follows the file's depth rather than the GDI bitmap's: 32 bits stay 32, and other
    // depths, palette ones included, report 24. Both are opaque, matching the alpha of 255 that
    // FromHBITMAP wrote.
    data_->format = bih.biBitCount == 32 ? PixelFormat32bppRGB : PixelFormat24bppRGB;
    status_ = Ok;
  }
}

Bitmap::Bitmap(IStream* stream) {
  status_ = InvalidParameter;
  if (!stream) return;
  std::vector<BYTE> bytes;
  BYTE chunk[4096];
  // A read shorter than the chunk marks the end. A stream of 10000 bytes arrives as 4096, 4096 and
  // 1808; one of 8192 needs a third read that returns 0.
  for (;;) {
    ULONG got = 0;
    HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr)) return;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
    // The check follows each full chunk, so reading stops soon after 268435456 bytes and the
    // status stays InvalidParameter.
    if (bytes.size() > (256u << 20)) return;  // no image is this large
  }
  // The memory constructor does the decoding on a temporary, whose status and pixels are then
  // taken over, so the local byte buffer can go.
  Bitmap decoded(bytes.data(), bytes.size());
  status_ = decoded.status_;
  data_ = std::move(decoded.data_);
}

// Returns a new object even on failure, so callers test its status rather than the pointer, and
// they own it either way.
Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE) {
  auto* bm = win32::gdi::AsBitmap(bitmap);
  auto* out = new Bitmap;
  if (!bm) {
    out->status_ = InvalidParameter;
    return out;
  }
  int w = cairo_image_surface_get_width(bm->surface), h = cairo_image_surface_get_height(bm->surface);
  out->data_ = std::make_unique<ImageData>();
  out->data_->surface = NewSurface(w, h);
  out->data_->format = bm->bitsPixel == 24 ? PixelFormat24bppRGB : PixelFormat32bppRGB;
  // GDI pixels are opaque whatever their spare byte holds.
  cairo_surface_flush(bm->surface);
  const unsigned char* s = cairo_image_surface_get_data(bm->surface);
  int ss = cairo_image_surface_get_stride(bm->surface);
  unsigned char* d = cairo_image_surface_get_data(out->data_->surface);
  int ds = cairo_image_surface_get_stride(out->data_->surface);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Copies blue, green and red only and sets alpha itself. With alpha 255, premultiplied and
      // straight colours are the same, so no conversion is needed.
      std::memcpy(d + y * ds + x * 4, s + y * ss + x * 4, 3);
      d[y * ds + x * 4 + 3] = 255;
    }
  cairo_surface_mark_dirty(out->data_->surface);
  return out;
}

// The loaded GDI bitmap is only a stepping stone: its pixels are copied and the handle is deleted
// here. A missing resource gives an empty Bitmap with InvalidParameter, not null.
Bitmap* Bitmap::FromResource(HINSTANCE instance, const WCHAR* name) {
  HBITMAP hb = LoadBitmapW(instance, name);
  if (!hb) {
    auto* b = new Bitmap;
    b->status_ = InvalidParameter;
    return b;
  }
  Bitmap* b = FromHBITMAP(hb, nullptr);
  DeleteObject(hb);
  return b;
}

Status Bitmap::GetPixel(INT x, INT y, Color* out) const {
  if (!data_ || !out) return InvalidParameter;
  if (x < 0 || y < 0 || x >= (INT)GetWidth() || y >= (INT)GetHeight()) return InvalidParameter;
  // Cairo may hold pending drawing, so the surface is flushed before its bytes are read directly.
  cairo_surface_flush(data_->surface);
  const unsigned char* p = cairo_image_surface_get_data(data_->surface) +
                           y * cairo_image_surface_get_stride(data_->surface) + x * 4;
  out->SetValue(Straight(p));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& c) {
  if (!data_) return InvalidParameter;
  if (x < 0 || y < 0 || x >= (INT)GetWidth() || y >= (INT)GetHeight()) return InvalidParameter;
  cairo_surface_flush(data_->surface);
  unsigned char* p = cairo_image_surface_get_data(data_->surface) + y * cairo_image_surface_get_stride(data_->surface) + x * 4;
  ARGB v = c.GetValue();
  // Keeps the alpha of an opaque bitmap at 255 even when the given colour is translucent.
  if (Opaque(data_->format)) v |= 0xFF000000u;
  Premultiplied(v, p);
  // Tells Cairo that the bytes changed behind its back, so that it drops anything it cached from
  // them.
  cairo_surface_mark_dirty(data_->surface);
  return Ok;
}

// Hands out a converted copy of the rectangle, not the surface itself, so changes reach the image
// only through UnlockBits.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* out) {
  if (!data_ || !out) return InvalidParameter;
  // A non-empty buffer is the mark of a held lock, which limits an image to one lock at a time.
  // The rectangle checks below refuse empty areas, so a successful lock has a non-empty buffer.
  if (!data_->lockBuffer.empty()) return WrongState;
  Rect r = rect ? *rect : Rect(0, 0, (INT)GetWidth(), (INT)GetHeight());
  if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X + r.Width > (INT)GetWidth() ||
      r.Y + r.Height > (INT)GetHeight())
    return InvalidParameter;
  int bpp = format == PixelFormat24bppRGB ? 3 : 4;
  if (format != PixelFormat24bppRGB && format != PixelFormat32bppRGB && format != PixelFormat32bppARGB &&
      format != PixelFormat32bppPARGB)
    return InvalidParameter;
  // Rows are padded to four bytes: 5 pixels at 3 bytes are 15, and (15 + 3) / 4 * 4 = 16.
  int stride = ((r.Width * bpp + 3) / 4) * 4;
  // Without the read flag the caller sees zeros. A write lock copies the whole rectangle back, so
  // pixels left unfilled overwrite the image too.
  data_->lockBuffer.assign((size_t)stride * r.Height, 0);
  data_->lockRect = r;
  data_->lockFlags = flags;
  data_->lockFormat = format;
  if (flags & ImageLockModeRead) {
    cairo_surface_flush(data_->surface);
    const unsigned char* s = cairo_image_surface_get_data(data_->surface);
    int ss = cairo_image_surface_get_stride(data_->surface);
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) {
        const unsigned char* p = s + (r.Y + y) * ss + (r.X + x) * 4;
        BYTE* d = data_->lockBuffer.data() + y * stride + x * bpp;
        // This format equals the surface's own layout, so pixels are copied raw; the others go
        // through Straight first.
        if (format == PixelFormat32bppPARGB) {
          std::memcpy(d, p, 4);
        } else {
          ARGB v = Straight(p);
          d[0] = v & 0xFF;
          d[1] = (v >> 8) & 0xFF;
          d[2] = (v >> 16) & 0xFF;
          if (bpp == 4) d[3] = format == PixelFormat32bppRGB ? 0xFF : (BYTE)(v >> 24);
        }
      }
  }
  out->Width = (UINT)r.Width;
  out->Height = (UINT)r.Height;
  out->Stride = stride;
  out->PixelFormat = format;
  out->Scan0 = data_->lockBuffer.data();
  out->Reserved = 0;
  return Ok;
}

Status Bitmap::UnlockBits(BitmapData* bd) {
  // Scan0 must still point at this image's buffer, which rejects a BitmapData from another image
  // or a lock already released.
  if (!data_ || !bd || data_->lockBuffer.empty() || bd->Scan0 != data_->lockBuffer.data()) return InvalidParameter;
  if (data_->lockFlags & ImageLockModeWrite) {
    const Rect& r = data_->lockRect;
    int bpp = data_->lockFormat == PixelFormat24bppRGB ? 3 : 4;
    cairo_surface_flush(data_->surface);
    unsigned char* s = cairo_image_surface_get_data(data_->surface);
    int ss = cairo_image_surface_get_stride(data_->surface);
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) {
        unsigned char* p = s + (r.Y + y) * ss + (r.X + x) * 4;
        const BYTE* d = data_->lockBuffer.data() + y * bd->Stride + x * bpp;
        if (data_->lockFormat == PixelFormat32bppPARGB) {
          // The bytes go in unchecked, so the caller must supply premultiplied values with no
          // colour byte above its alpha.
          std::memcpy(p, d, 4);
        } else {
          // Only the straight ARGB format carries a meaningful alpha byte; pixels from the two RGB
          // formats are stored opaque.
          BYTE a = bpp == 4 && data_->lockFormat == PixelFormat32bppARGB ? d[3] : 0xFF;
          Premultiplied(Color::MakeARGB(a, d[2], d[1], d[0]), p);
        }
      }
    cairo_surface_mark_dirty(data_->surface);
  }
  // Emptying the buffer releases the lock, for read-only locks as well, and ends the life of
  // Scan0.
  data_->lockBuffer.clear();
  return Ok;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* out) const {
  if (!data_ || !out) return InvalidParameter;
  int w = (int)GetWidth(), h = (int)GetHeight();
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP hb = CreateCompatibleBitmap(screen, w, h);
  DeleteDC(screen);
  auto* bm = win32::gdi::AsBitmap(hb);
  cairo_t* cr = cairo_create(bm->surface);
  // The background's own alpha is ignored, so the image is always laid on a solid colour.
  cairo_set_source_rgb(cr, background.GetR() / 255.0, background.GetG() / 255.0, background.GetB() / 255.0);
  cairo_paint(cr);
  // The default operator blends over the background: a stored 64 at alpha 128 on white gives about
  // 64 + 127 = 191. The caller owns the resulting GDI bitmap.
  cairo_set_source_surface(cr, data_->surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  *out = hb;
  return Ok;
}

Bitmap* RenderSvgBitmap(const BYTE* data, size_t size, INT width, INT height) {
  if (!data || size == 0 || width <= 0 || height <= 0) return nullptr;
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(data, size, &err);
  if (!h) {
    if (err) g_error_free(err);
    return nullptr;
  }
  auto* b = new Bitmap(width, height, PixelFormat32bppPARGB);
  cairo_t* cr = cairo_create(b->Data()->surface);
  // The viewport spans the whole bitmap, so the document is fitted to the requested size instead
  // of keeping its own.
  RsvgRectangle vp{0, 0, (double)width, (double)height};
  bool ok = rsvg_handle_render_document(h, cr, &vp, &err);
  cairo_destroy(cr);
  g_object_unref(h);
  if (err) g_error_free(err);
  cairo_surface_mark_dirty(b->Data()->surface);
  // A document that parses but fails to render also gives null, and the partly drawn bitmap is
  // discarded.
  if (!ok) {
    delete b;
    return nullptr;
  }
  return b;
}

// ---- graphics -------------------------------------------------------------------

Graphics::Graphics(HDC hdc) : hdc_(hdc) {
  // A constructor cannot return a status, so a bad target is remembered and Draw refuses to work
  // on it.
  if (!win32::gdi::AsDc(hdc)) status_ = InvalidParameter;
}
Graphics::Graphics(Image* image) : image_(image) {
  if (!image || !image->Data()) status_ = InvalidParameter;
}
Graphics::~Graphics() = default;

// Runs fn at once with a context in world coordinates, by one of three routes: directly on an
// image, into a bitmap kept for a recording DC, or through the DC's own painting. The box bounds
// the drawing for the two DC routes; the image route does not use it.
Status Graphics::Draw(const RECT& box, const std::function<void(cairo_t*)>& fn) {
  if (status_ != Ok) return status_;
  if (image_) {
    cairo_t* cr = cairo_create(image_->Data()->surface);
    // Edges stay hard unless smoothing was asked for. The setting is applied on this route only.
    cairo_set_antialias(cr, smoothing_ == SmoothingModeAntiAlias || smoothing_ == SmoothingModeHighQuality
                                ? CAIRO_ANTIALIAS_DEFAULT
                                : CAIRO_ANTIALIAS_NONE);
    fn(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image_->Data()->surface);
    return Ok;
  }
  // The handle is looked up anew for each drawing, since the DC may have gone after construction.
  win32::gdi::DC* dc = win32::gdi::AsDc(hdc_);
  if (!dc) return InvalidParameter;
  if (dc->recording) {
    // A picture keeps what GDI+ drew as pixels with alpha, blended in on playback.
    RECT b = box;
    RECT limit = dc->bounds;  // the reference device
    // The bounds are in device pixels and the box in world ones. With bounds 0..1000 and a
    // viewport origin of 100, the limit becomes -100..900.
    OffsetRect(&limit, -dc->st.vpOrg.x, -dc->st.vpOrg.y);
    IntersectRect(&b, &b, &limit);
    int w = b.right - b.left, h = b.bottom - b.top;
    // Drawing wholly outside the reference device counts as success and records nothing.
    if (w <= 0 || h <= 0) return Ok;
    auto* bm = new win32::gdi::Bitmap;
    bm->surface = NewSurface(w, h);
    bm->dib = true;
    cairo_t* cr = cairo_create(bm->surface);
    // Moves the top-left corner of the clipped box to pixel 0,0 of the small bitmap, so fn can go
    // on using world coordinates.
    cairo_translate(cr, -b.left, -b.top);
    fn(cr);
    cairo_destroy(cr);
    cairo_surface_flush(bm->surface);
    void* kept = win32::gdi::KeepForPicture(dc, bm);
    POINT org = dc->st.vpOrg;
    // The lambda runs on playback, after this call has returned, so it captures by value. The kept
    // bitmap must live as long as the recording.
    win32::gdi::Recorded(hdc_, [=](HDC t) {
      HDC mem = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(mem, kept);
      // World coordinates of GDI+ are device pixels moved by the viewport origin.
      POINT at{b.left + org.x, b.top + org.y};
      // Mapping mode and origins are reset so that the position, which already includes the
      // origin, is not shifted twice. The saved state then restores the target DC.
      int saved = SaveDC(t);
      SetMapMode(t, MM_TEXT);
      SetWindowOrgEx(t, 0, 0, nullptr);
      SetViewportOrgEx(t, 0, 0, nullptr);
      // AC_SRC_ALPHA expects premultiplied pixels, which is what the surface holds; the constant
      // 255 adds no further fading.
      AlphaBlend(t, at.x, at.y, w, h, mem, 0, 0, w, h, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
      RestoreDC(t, saved);
      // The old object goes back first, so the kept bitmap is no longer selected when the memory
      // DC is deleted.
      SelectObject(mem, old);
      DeleteDC(mem);
    });
    RECT dev = b;
    OffsetRect(&dev, org.x, org.y);
    win32::gdi::NoteBounds(dc, dev);
    return Ok;
  }
  // World coordinates are the DC's device pixels, moved by its viewport origin
  // (and scaled like everything else on a preview or a playing picture).
  RECT dev = box;
  OffsetRect(&dev, dc->st.vpOrg.x, dc->st.vpOrg.y);
  const win32::gdi::DcState st = dc->st;
  win32::gdi::Paint(dc, dev, R2_COPYPEN, [&](cairo_t* cr) {
    // Cairo applies the last transform first: viewport origin, then scale, then offset. With
    // origin 5, scale 2 and offset 100, x = 10 lands at (10 + 5) * 2 + 100 = 130.
    cairo_translate(cr, st.playOx, st.playOy);
    cairo_scale(cr, st.playSx, st.playSy);
    cairo_translate(cr, st.vpOrg.x, st.vpOrg.y);
    fn(cr);
  });
  return Ok;
}

Status Graphics::Clear(const Color& c) {
  // A DC gives no size here, so a square of 32768 pixels stands for the whole area; an image uses
  // its real size.
  RECT box{0, 0, 1 << 15, 1 << 15};
  if (image_) box = {0, 0, (LONG)image_->GetWidth(), (LONG)image_->GetHeight()};
  return Draw(box, [&](cairo_t* cr) {
    // SOURCE replaces pixels, alpha included. With the default blending, clearing an image to a
    // transparent colour would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
    cairo_paint(cr);
  });
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  // The cast yields null for a null brush as well as for another brush type, so both are rejected.
  auto* sb = dynamic_cast<const SolidBrush*>(brush);
  if (!sb || w < 0 || h < 0) return InvalidParameter;
  Color c;
  sb->GetColor(&c);
  // Rounds outwards so the box covers partly touched pixels: x = 1.5 and w = 2 give 1..4. The path
  // itself keeps the exact fractions.
  RECT box{(LONG)std::floor(x), (LONG)std::floor(y), (LONG)std::ceil(x + w), (LONG)std::ceil(y + h)};
  return Draw(box, [&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
    cairo_fill(cr);
  });
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h) {
  // The casts select the REAL overload; without them this function would call itself.
  return FillRectangle(brush, (REAL)x, (REAL)y, (REAL)w, (REAL)h);
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image || !image->Data()) return InvalidParameter;
  return DrawImage(image, x, y, (INT)image->GetWidth(), (INT)image->GetHeight());
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT w, INT h) {
  if (!image || !image->Data()) return InvalidParameter;
  // Stretches the full image, from its origin to its far corner, into the given rectangle.
  return DrawImage(image, Rect(x, y, w, h), 0, 0, (INT)image->GetWidth(), (INT)image->GetHeight(), UnitPixel);
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT sx, INT sy, INT sw, INT sh, Unit unit,
                           const ImageAttributes* attrs, void*, void*) {
  if (!image || !image->Data() || unit != UnitPixel || sw <= 0 || sh <= 0) return InvalidParameter;
  // An empty destination is a success with nothing drawn, and returning here also avoids a scale
  // of zero. Negative sizes pass and mirror the image.
  if (dest.Width == 0 || dest.Height == 0) return Ok;
  cairo_surface_t* src = image->Data()->surface;
  cairo_surface_t* tmp = nullptr;
  if (attrs) {
    // Colour adjustment on straight ARGB, pixel by pixel, then back to premultiplied.
    tmp = NewSurface(sw, sh);
    cairo_surface_flush(src);
    const unsigned char* s = cairo_image_surface_get_data(src);
    int ss = cairo_image_surface_get_stride(src);
    unsigned char* d = cairo_image_surface_get_data(tmp);
    int ds = cairo_image_surface_get_stride(tmp);
    int iw = (int)image->GetWidth(), ih = (int)image->GetHeight();
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        int px = sx + x, py = sy + y;
        unsigned char* o = d + y * ds + x * 4;
        // Source positions outside the image become transparent instead of reading past the
        // surface.
        if (px < 0 || py < 0 || px >= iw || py >= ih) {
          std::memset(o, 0, 4);
          continue;
        }
        Premultiplied(attrs->Apply(Straight(s + py * ss + px * 4)), o);
      }
    cairo_surface_mark_dirty(tmp);
    src = tmp;
    // The temporary surface holds just the source rectangle, so its own origin replaces the source
    // offset.
    sx = sy = 0;
  }
  bool same = dest.Width == sw && dest.Height == sh;
  // At equal size each source pixel meets one destination pixel, so nearest copies it without
  // blurring. A mirrored draw has a negative size and does not count as the same.
  bool nearest = same || interpolation_ == InterpolationModeNearestNeighbor;
  // Sorts the edges for negative sizes: X = 10 with Width = -4 gives 6..10.
  RECT box{std::min(dest.X, dest.X + dest.Width), std::min(dest.Y, dest.Y + dest.Height),
           std::max(dest.X, dest.X + dest.Width), std::max(dest.Y, dest.Y + dest.Height)};
  Status st = Draw(box, [&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    // The clip confines the paint below, which with a padded source would otherwise cover
    // everything.
    cairo_clip(cr);
    cairo_translate(cr, dest.X, dest.Y);
    // Maps source pixels to the destination. With dest.X = 10, Width = 20, sw = 10 and sx = 3,
    // source column 8 lands at 10 + (8 - 3) * 20 / 10 = 20.
    cairo_scale(cr, (double)dest.Width / sw, (double)dest.Height / sh);
    cairo_set_source_surface(cr, src, -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr), nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    // Repeats the edge pixels, so bilinear filtering does not blend the border with transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
  });
  // Draw has finished using the temporary by now: even a recording keeps its own rendered pixels.
  if (tmp) cairo_surface_destroy(tmp);
  return st;
}

}  // namespace Gdiplus
