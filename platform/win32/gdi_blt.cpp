// Blits: BitBlt and StretchBlt with ternary raster operations worked byte by
// byte on image surfaces, TransparentBlt, AlphaBlend and PatBlt.
#include <cmath>
#include <cstring>

#include "platform/win32/gdi_internal.h"

using namespace win32::gdi;

namespace {

// The code is a truth table: bit i holds the result for pattern, source and destination bits equal
// to bits 2, 1 and 0 of i. For 0xCC, bits 2, 3, 6 and 7 are set, exactly those with the source bit
// on, so the result is s.
inline BYTE Rop3(BYTE code, BYTE p, BYTE s, BYTE d) {
  BYTE r = 0;
  for (int i = 0; i < 8; ++i)
    if (code & (1 << i)) r |= (BYTE)((i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d));
  return r;
}
// Compares the table entries that differ only in the source bit, which lie two apart. For code
// 0xF0, shifting by 2 and XOR give 0xCC, and 0x33 masks that to 0: no source. Code 0xCC leaves
// 0x33, so the source matters.
bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }

// A copy of part of an image surface (RGB24 or ARGB32 kept), as a new surface.
cairo_surface_t* CopyArea(cairo_surface_t* src, int x, int y, int w, int h) {
  // The caller owns the new surface. Empty sizes become one pixel, and parts of the area outside
  // src come out as zero pixels.
  cairo_surface_t* out = cairo_image_surface_create(cairo_image_surface_get_format(src), std::max(1, w), std::max(1, h));
  cairo_t* cr = cairo_create(out);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_source_surface(cr, src, -x, -y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

// Combines `img` (pixel (0, 0) at device (x, y)) into the DC with `rop`; img may be null
// when the operation reads no source.
void RasterOp(DC* dc, int x, int y, int w, int h, cairo_surface_t* img, DWORD rop) {
  RECT box{x, y, x + w, y + h};
  BYTE code = (BYTE)((rop >> 16) & 0xFF);
  if (rop == SRCCOPY && img) {
    // Plain copy: through Cairo, so vector surfaces keep an image.
    Paint(dc, box, R2_COPYPEN, [&](cairo_t* cr) {
      cairo_new_path(cr);
      cairo_rectangle(cr, x, y, w, h);
      // The SOURCE operator also writes where the image has no pixels, so without this clip the
      // paint would reach beyond the rectangle.
      cairo_clip(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, img, x, y);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
    });
    return;
  }
  COLORREF pat = 0;
  // The byte-wise path below works with one colour for the brush, and a null brush counts as 0.
  // PATCOPY goes through SetBrushSource instead and draws nothing when that fails.
  if (Brush* b = AsBrush(dc->st.brush)) pat = b->lb.lbStyle == BS_NULL ? 0 : BrushColor(dc, b);
  // Blue, green, red is the order of the bytes in Cairo's 32-bit pixels on a little-endian
  // machine.
  BYTE pc[3] = {GetBValue(pat), GetGValue(pat), GetRValue(pat)};
  if (rop == PATCOPY) {
    Brush* b = AsBrush(dc->st.brush);
    Paint(dc, box, R2_COPYPEN, [&](cairo_t* cr) {
      if (!SetBrushSource(dc, cr, b)) return;
      cairo_new_path(cr);
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
    });
    return;
  }
  cairo_surface_t* target = RasterSurface(dc);
  if (!target) return;
  // Cairo needs a flush before its pixels are touched directly, and a mark as dirty afterwards;
  // keep the loop between the two.
  cairo_surface_flush(target);
  unsigned char* dst = cairo_image_surface_get_data(target);
  int ds = cairo_image_surface_get_stride(target);
  int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const unsigned char* src = img ? cairo_image_surface_get_data(img) : nullptr;
  int ss = img ? cairo_image_surface_get_stride(img) : 0;
  int iw = img ? cairo_image_surface_get_width(img) : 0, ih = img ? cairo_image_surface_get_height(img) : 0;
  // The rectangle and clip are in the DC's device coordinates. This offset turns them into pixel
  // positions on the target, and is zero for a vector DC.
  POINT org = dc->vector ? POINT{0, 0} : dc->origin;
  auto clip = EffectiveClip(dc);
  cairo_rectangle_int_t r{x, y, w, h};
  cairo_region_t* area = cairo_region_create_rectangle(&r);
  // Only the visible part is walked, one clip rectangle at a time. Region rectangles do not
  // overlap, which matters because an operation that reads the destination, such as an inversion,
  // would undo itself if applied twice.
  cairo_region_intersect(area, clip.get());
  int n = cairo_region_num_rectangles(area);
  for (int k = 0; k < n; ++k) {
    cairo_rectangle_int_t rc;
    cairo_region_get_rectangle(area, k, &rc);
    for (int py = rc.y; py < rc.y + rc.height; ++py)
      for (int px = rc.x; px < rc.x + rc.width; ++px) {
        int tx = px + org.x, ty = py + org.y;
        // The clip may reach past the surface; this keeps writes inside its memory.
        if (tx < 0 || ty < 0 || tx >= tw || ty >= th) continue;
        unsigned char* d = dst + ty * ds + tx * 4;
        const unsigned char* s = nullptr;
        int ix = px - x, iy = py - y;
        static const unsigned char black[4] = {0, 0, 0, 0};
        // ix and iy are never negative, because the area lies within the rectangle at (x, y).
        // Beyond the image's right and bottom edges the source reads as black.
        s = src && ix < iw && iy < ih ? src + iy * ss + ix * 4 : black;
        // Only the three colour bytes are combined; the fourth byte of the destination stays as it
        // was.
        for (int c = 0; c < 3; ++c) d[c] = Rop3(code, pc[c], s[c], d[c]);
      }
  }
  cairo_region_destroy(area);
  cairo_surface_mark_dirty(target);
  FlushVector(dc, box);
}

// The source rectangle of a DC as an image: device coordinates of the source DC.
cairo_surface_t* SourceImage(DC* src, int sx, int sy, int sw, int sh, RECT* devOut = nullptr) {
  // The result is a copy that the caller must destroy, so a blit within one DC can overlap: its
  // source pixels are taken before any are written.
  RECT d = ToDevice(src, RECT{sx, sy, sx + sw, sy + sh});
  if (devOut) *devOut = d;
  cairo_surface_t* s = RasterSurface(src);
  if (!s) return nullptr;
  POINT org = src->vector ? POINT{0, 0} : src->origin;
  cairo_surface_flush(s);
  return CopyArea(s, d.left + org.x, d.top + org.y, d.right - d.left, d.bottom - d.top);
}

cairo_surface_t* Scale(cairo_surface_t* img, int w, int h, bool smooth, bool flipX, bool flipY) {
  int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
  cairo_surface_t* out = cairo_image_surface_create(cairo_image_surface_get_format(img), std::max(1, w), std::max(1, h));
  cairo_t* cr = cairo_create(out);
  // A mirrored axis starts at the far edge and runs back: with w 10, source position 0 lands at 10
  // and position iw at 0.
  cairo_translate(cr, flipX ? w : 0, flipY ? h : 0);
  cairo_scale(cr, (flipX ? -1.0 : 1.0) * w / iw, (flipY ? -1.0 : 1.0) * h / ih);
  cairo_set_source_surface(cr, img, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  // Repeats the edge pixels outwards, so that smoothing does not mix transparent black into the
  // border.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

// Records a blit with a snapshot of its source pixels.
bool RecordBlt(DC* dc, HDC hdc, int x, int y, int w, int h, cairo_surface_t* img, DWORD rop) {
  if (!dc->recording) return false;
  void* kept = nullptr;
  if (img) {
    auto* b = new Bitmap;
    // Takes a reference of its own, because StretchBlt destroys img after this call.
    b->surface = cairo_surface_reference(img);
    kept = KeepForPicture(dc, b);
  }
  int iw = img ? cairo_image_surface_get_width(img) : 0, ih = img ? cairo_image_surface_get_height(img) : 0;
  // The values are captured by copy, because playback can come after this function has returned.
  // Playing calls the public blit again on the target DC, in logical units, so the target's own
  // mapping applies.
  Recorded(hdc, [=](HDC t) {
    if (!kept) {
      PatBlt(t, x, y, w, h, rop);
      return;
    }
    HDC mem = CreateCompatibleDC(nullptr);
    // The snapshot is selected into one DC at a time; playback is sequential.
    HGDIOBJ old = SelectObject(mem, kept);
    StretchBlt(t, x, y, w, h, mem, 0, 0, iw, ih, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
  });
  NoteBounds(dc, ToDevice(dc, RECT{x, y, x + w, y + h}));
  return true;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DC* dc = AsDc(hdc);
  // An operation that reads a source cannot run without one, so it is refused.
  if (!dc || UsesSource(rop)) return FALSE;
  if (RecordBlt(dc, hdc, x, y, w, h, nullptr, rop)) return TRUE;
  RECT d = ToDevice(dc, RECT{x, y, x + w, y + h});
  RasterOp(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, nullptr, rop);
  return TRUE;
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop) {
  DC* dc = AsDc(hdst);
  if (!dc) return FALSE;
  // Checked before hsrc is looked at, so these operations work with a null source DC.
  if (!UsesSource(rop)) return PatBlt(hdst, x, y, w, h, rop);
  DC* src = AsDc(hsrc);
  if (!src || src->recording) return FALSE;
  // An empty rectangle on either side succeeds without drawing; this also keeps zero sizes out of
  // the scaling.
  if (sw == 0 || sh == 0 || w == 0 || h == 0) return TRUE;
  // The image is mirrored only when the signs differ: w -10 with sw -10 is a plain copy.
  bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
  // A negative extent runs from the given edge pixel backwards (x + w + 1 .. x).
  int asx = sw < 0 ? sx + sw + 1 : sx, asy = sh < 0 ? sy + sh + 1 : sy;
  cairo_surface_t* img = SourceImage(src, asx, asy, std::abs(sw), std::abs(sh));
  if (!img) return FALSE;
  // With x 20 and w -10 this gives 11, so the pixels 11 to 20 are covered.
  int ax = w < 0 ? x + w + 1 : x, ay = h < 0 ? y + h + 1 : y;
  // Tried before the conversion to device coordinates, since the record keeps logical ones.
  if (RecordBlt(dc, hdst, ax, ay, std::abs(w), std::abs(h), img, rop)) {
    cairo_surface_destroy(img);
    return TRUE;
  }
  RECT d = ToDevice(dc, RECT{ax, ay, ax + std::abs(w), ay + std::abs(h)});
  int dw = d.right - d.left, dh = d.bottom - d.top;
  // An unmirrored image that already has the device size skips scaling, so its pixels stay exact.
  if (dw != cairo_image_surface_get_width(img) || dh != cairo_image_surface_get_height(img) || flipX || flipY) {
    // Only HALFTONE smooths; the other stretch modes take the nearest pixel.
    cairo_surface_t* scaled = Scale(img, dw, dh, dc->st.stretchMode == HALFTONE, flipX, flipY);
    cairo_surface_destroy(img);
    img = scaled;
  }
  RasterOp(dc, d.left, d.top, dw, dh, img, rop);
  cairo_surface_destroy(img);
  return TRUE;
}

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop) {
  DC* dc = AsDc(hdst);
  if (!dc) return FALSE;
  if (!UsesSource(rop)) return PatBlt(hdst, x, y, w, h, rop);
  DC* src = AsDc(hsrc);
  if (!src) return FALSE;
  // Source extent in its own logical units covers the same device size.
  int sw = (int)std::lround(w * ScaleX(dc) / ScaleX(src)), sh = (int)std::lround(h * ScaleY(dc) / ScaleY(src));
  // With a ScaleX of 2 at the destination and 1 at the source, w 100 gives sw 200. Both sides then
  // cover 200 device pixels and nothing is stretched.
  return StretchBlt(hdst, x, y, w, h, hsrc, sx, sy, sw, sh, rop);
}

BOOL TransparentBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, UINT transparent) {
  DC* dc = AsDc(hdst);
  DC* src = AsDc(hsrc);
  if (!dc || !src || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
  cairo_surface_t* img = SourceImage(src, sx, sy, sw, sh);
  if (!img) return FALSE;
  if (dc->recording) {
    auto* b = new Bitmap;
    // The bitmap takes over this reference, so this branch does not destroy img, unlike the direct
    // path below.
    b->surface = img;
    void* kept = KeepForPicture(dc, b);
    int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    Recorded(hdst, [=](HDC t) {
      HDC mem = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(mem, kept);
      // The snapshot holds just the source rectangle, so playback reads it from (0, 0) at its own
      // size in pixels.
      TransparentBlt(t, x, y, w, h, mem, 0, 0, iw, ih, transparent);
      SelectObject(mem, old);
      DeleteDC(mem);
    });
    NoteBounds(dc, ToDevice(dc, RECT{x, y, x + w, y + h}));
    return TRUE;
  }
  RECT d = ToDevice(dc, RECT{x, y, x + w, y + h});
  int dw = d.right - d.left, dh = d.bottom - d.top;
  // Sizes that differ stretch, keeping exact colours so the key still matches.
  cairo_surface_t* scaled = Scale(img, dw, dh, false, false, false);
  cairo_surface_destroy(img);
  // A mask of the pixels to copy, then an ordinary copy through it.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, dw, dh);
  cairo_surface_flush(mask);
  unsigned char* m = cairo_image_surface_get_data(mask);
  int ms = cairo_image_surface_get_stride(mask);
  const unsigned char* s = cairo_image_surface_get_data(scaled);
  int ss = cairo_image_surface_get_stride(scaled);
  COLORREF key = ResolveColor(transparent);
  for (int py = 0; py < dh; ++py)
    for (int px = 0; px < dw; ++px) {
      const unsigned char* p = s + py * ss + px * 4;
      // Only the colours are compared, after putting the blue, green, red bytes in RGB order; the
      // fourth byte cannot spoil a match. A match gets mask 0 and leaves the destination as it is.
      m[py * ms + px] = RGB(p[2], p[1], p[0]) == key ? 0 : 255;
    }
  cairo_surface_mark_dirty(mask);
  Paint(dc, d, R2_COPYPEN, [&](cairo_t* cr) {
    cairo_set_source_surface(cr, scaled, d.left, d.top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // Mask and image are placed at the same corner, so each mask byte governs its own pixel.
    cairo_mask_surface(cr, mask, d.left, d.top);
  });
  cairo_surface_destroy(mask);
  cairo_surface_destroy(scaled);
  return TRUE;
}

BOOL AlphaBlend(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, BLENDFUNCTION bf) {
  DC* dc = AsDc(hdst);
  DC* src = AsDc(hsrc);
  if (!dc || !src || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
  cairo_surface_t* img = SourceImage(src, sx, sy, sw, sh);
  if (!img) return FALSE;
  // Without AC_SRC_ALPHA the pixels' own alpha must not count, so the image moves to a format
  // without alpha and blends by the constant alone.
  if (!(bf.AlphaFormat & AC_SRC_ALPHA) && cairo_image_surface_get_format(img) == CAIRO_FORMAT_ARGB32) {
    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(img),
                                                         cairo_image_surface_get_height(img));
    cairo_t* cr = cairo_create(opaque);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(img);
    img = opaque;
  }
  if (dc->recording) {
    auto* b = new Bitmap;
    // This comes after the change of format, so the snapshot already has the right kind of pixels,
    // and the picture takes over the only reference to it.
    b->surface = img;
    void* kept = KeepForPicture(dc, b);
    int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    Recorded(hdst, [=](HDC t) {
      HDC mem = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(mem, kept);
      AlphaBlend(t, x, y, w, h, mem, 0, 0, iw, ih, bf);
      SelectObject(mem, old);
      DeleteDC(mem);
    });
    NoteBounds(dc, ToDevice(dc, RECT{x, y, x + w, y + h}));
    return TRUE;
  }
  RECT d = ToDevice(dc, RECT{x, y, x + w, y + h});
  int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
  Paint(dc, d, R2_COPYPEN, [&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    // Keeps the blend inside the destination rectangle once the scaled image is painted.
    cairo_clip(cr);
    cairo_translate(cr, d.left, d.top);
    // An image 50 pixels wide on 100 device pixels is scaled by 2. The translation must come
    // first, or the corner's position would be scaled as well.
    cairo_scale(cr, (double)(d.right - d.left) / iw, (double)(d.bottom - d.top) / ih);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // The constant multiplies any alpha the pixels carry: 128 gives about 0.5, 255 leaves them
    // unchanged, and 0 draws nothing.
    cairo_paint_with_alpha(cr, bf.SourceConstantAlpha / 255.0);
  });
  cairo_surface_destroy(img);
  return TRUE;
}
