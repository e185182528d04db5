// Device contexts: creation over surfaces, state, SaveDC/RestoreDC, mapping
// modes, device capabilities and object selection.
#include <cmath>
#include <cstring>

#include "platform/win32/display.h"
#include "platform/win32/gdi_internal.h"

namespace win32::gdi {

// Handle of the bitmap that CreateCompatibleDC puts into a new memory DC. That function calls it
// twice and relies on getting the same handle both times.
HBITMAP StockBitmap();

// Releases the cairo objects and takes this DC out of the selection counts: the bitmap by hand,
// then pen, brush and font by reselecting null, which decrements the old object and finds no new
// one to increment.
DC::~DC() {
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
  if (shadowCr) cairo_destroy(shadowCr);
  if (shadow) cairo_surface_destroy(shadow);
  if (Bitmap* b = AsBitmap(st.bitmap)) --b->selectedIn;
  Reselect(this, nullptr, nullptr, nullptr);
}

// Swaps pen, brush and font together while keeping each object's selectedIn count in step. A slot
// whose handle is unchanged is left alone, so callers pass the current handles for whatever they
// don't want to change.
void Reselect(DC* dc, HPEN pen, HBRUSH brush, HFONT font) {
  auto swap = [](auto& slot, auto h) {
    if (slot == h) return;
    if (Object* o = Lookup(slot)) --o->selectedIn;
    if (Object* o = Lookup(h)) ++o->selectedIn;
    slot = h;
  };
  swap(dc->st.pen, pen);
  swap(dc->st.brush, brush);
  swap(dc->st.font, font);
}

// Sets the baseline that the drawing code expects of a context. Translation comes before scaling,
// so the origin counts in unscaled surface pixels: with origin (10, 20) and scale 2, the point (3,
// 4) lands on (16, 28).
static void InitCr(DC* dc, cairo_t* cr, double scale, POINT origin) {
  cairo_identity_matrix(cr);
  cairo_translate(cr, origin.x, origin.y);
  cairo_scale(cr, scale, scale);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  (void)dc;
}

// Points the DC at another surface and rebuilds everything derived from it: contexts, bounds and,
// for vector targets, the raster shadow. The DC takes its own reference, so the caller keeps its
// own and may drop it afterwards, as CreateDCW does. Bounds start at (0, 0); a caller that wants
// another box must set it afterwards and call ApplyClip again.
void SetDcSurface(DC* dc, cairo_surface_t* surface, bool vector, double scale, int width, int height) {
  if (dc->cr) cairo_destroy(dc->cr);
  if (dc->surface) cairo_surface_destroy(dc->surface);
  if (dc->shadowCr) cairo_destroy(dc->shadowCr);
  if (dc->shadow) cairo_surface_destroy(dc->shadow);
  dc->shadow = nullptr;
  dc->shadowCr = nullptr;
  dc->surface = cairo_surface_reference(surface);
  dc->cr = cairo_create(surface);
  dc->vector = vector;
  dc->surfaceScale = scale;
  InitCr(dc, dc->cr, scale, dc->origin);
  dc->bounds = {0, 0, width, height};
  if (vector) {
    // A raster copy of everything drawn, so that raster operations can read the
    // destination; starts white, as paper does.
    dc->shadow = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width > 0 ? width : 1, height > 0 ? height : 1);
    // The shadow has its own context at scale 1 and origin (0, 0), so one shadow pixel is one
    // device unit of the DC whatever the scale of the real target.
    dc->shadowCr = cairo_create(dc->shadow);
    cairo_set_source_rgb(dc->shadowCr, 1, 1, 1);
    cairo_paint(dc->shadowCr);
    InitCr(dc, dc->shadowCr, 1, POINT{0, 0});
  }
  // A new cairo context starts unclipped, so the DC's clip has to be put on it again. This comes
  // after InitCr because the clip rectangles go through the transform in force.
  ApplyClip(dc);
}

// Intersects the surface bounds, baseClip and the selected clip region, all in device coordinates.
// A null baseClip or st.clip means no restriction from that source. The result is a fresh region,
// so the caller can hold it without affecting the DC.
std::shared_ptr<cairo_region_t> EffectiveClip(DC* dc) {
  cairo_rectangle_int_t b{dc->bounds.left, dc->bounds.top, dc->bounds.right - dc->bounds.left,
                          dc->bounds.bottom - dc->bounds.top};
  cairo_region_t* r = cairo_region_create_rectangle(&b);
  if (dc->baseClip) cairo_region_intersect(r, dc->baseClip.get());
  if (dc->st.clip) cairo_region_intersect(r, dc->st.clip.get());
  return std::shared_ptr<cairo_region_t>(r, cairo_region_destroy);
}

// Replaces the context's clip with the region's rectangles. An empty region leaves an empty path,
// and clipping to that blocks all drawing, which is what an empty clip must do.
static void ClipCr(cairo_t* cr, cairo_region_t* r) {
  cairo_reset_clip(cr);
  int n = cairo_region_num_rectangles(r);
  cairo_new_path(cr);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t rc;
    cairo_region_get_rectangle(r, i, &rc);
    cairo_rectangle(cr, rc.x, rc.y, rc.width, rc.height);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  // Back to the even-odd rule that InitCr set, since polygon fills rely on it without setting it
  // themselves.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
}

// Must run after any change to bounds, baseClip or st.clip, because cairo keeps its own copy of
// the clip. The shadow gets the same clip so that both images keep showing the same drawing.
void ApplyClip(DC* dc) {
  if (!dc->cr) return;
  auto r = EffectiveClip(dc);
  ClipCr(dc->cr, r.get());
  if (dc->shadowCr) ClipCr(dc->shadowCr, r.get());
}

// The pixels that can be read back: a vector surface has none, so its shadow stands in. Code that
// indexes these pixels must use origin (0, 0) for the shadow and dc->origin otherwise.
cairo_surface_t* RasterSurface(DC* dc) { return dc->vector ? dc->shadow : dc->surface; }
cairo_surface_t* DcImage(DC* dc) { return RasterSurface(dc); }

// Carries pixels changed directly in the shadow over to the vector target as an image patch
// limited to the box. Raster DCs return at once, since their surface was changed in place.
void FlushVector(DC* dc, const RECT& box) {
  if (!dc->vector || !dc->shadow) return;
  RECT r = box;
  IntersectRect(&r, &r, &dc->bounds);
  if (IsRectEmpty(&r)) return;
  cairo_surface_flush(dc->shadow);
  // The save and restore pair confines the extra clip to this patch; without it later drawing
  // would stay limited to the box.
  cairo_save(dc->cr);
  cairo_rectangle(dc->cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(dc->cr);
  cairo_set_source_surface(dc->cr, dc->shadow, 0, 0);
  // Nearest filtering keeps the shadow's pixels hard-edged when the target is scaled, instead of
  // blending neighbours.
  cairo_pattern_set_filter(cairo_get_source(dc->cr), CAIRO_FILTER_NEAREST);
  cairo_paint(dc->cr);
  cairo_restore(dc->cr);
}

// ---- mapping --------------------------------------------------------------------
static LONG RoundL(double v) { return (LONG)std::floor(v + 0.5); }

// Maps logical to device units in two stages: window to viewport, then the playback transform of a
// picture. With winExt 254 and vpExt -96 vertically, zero origins and no playback scaling, y = 254
// becomes -96.
POINT ToDevice(const DC* dc, LONG x, LONG y) {
  const DcState& s = dc->st;
  double mx = (double)(x - s.winOrg.x) * s.vpExt.cx / s.winExt.cx + s.vpOrg.x;
  double my = (double)(y - s.winOrg.y) * s.vpExt.cy / s.winExt.cy + s.vpOrg.y;
  // Rounding between the stages gives the same whole device units that LPtoDP reports to the
  // caller, before the picture is scaled.
  mx = RoundL(mx);
  my = RoundL(my);
  return POINT{RoundL(mx * s.playSx + s.playOx), RoundL(my * s.playSy + s.playOy)};
}

// Maps two opposite corners and sorts them, because a negative extent swaps top and bottom. The
// result has left <= right and top <= bottom, which the emptiness checks of the drawing calls
// need.
RECT ToDevice(const DC* dc, const RECT& r) {
  POINT a = ToDevice(dc, r.left, r.top), b = ToDevice(dc, r.right, r.bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Undoes ToDevice in reverse order, playback first. Rounding happens once at the end, and a round
// trip can still be off where several logical units share one pixel.
POINT ToLogical(const DC* dc, LONG x, LONG y) {
  const DcState& s = dc->st;
  double mx = (x - s.playOx) / s.playSx, my = (y - s.playOy) / s.playSy;
  double lx = (mx - s.vpOrg.x) * s.winExt.cx / s.vpExt.cx + s.winOrg.x;
  double ly = (my - s.vpOrg.y) * s.winExt.cy / s.vpExt.cy + s.winOrg.y;
  return POINT{RoundL(lx), RoundL(ly)};
}

// Device pixels per logical unit, used for lengths such as pen widths and corner sizes. The
// absolute value drops the sign of a flipped axis, since a length has no direction.
double ScaleX(const DC* dc) { return std::fabs((double)dc->st.vpExt.cx / dc->st.winExt.cx * dc->st.playSx); }
double ScaleY(const DC* dc) { return std::fabs((double)dc->st.vpExt.cy / dc->st.winExt.cy * dc->st.playSy); }

// ---- painting with raster operations --------------------------------------------
static inline BYTE Rop2Byte(int rop2, BYTE p, BYTE d) {
  int t = rop2 - 1;
  BYTE r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return r;
}

// The common route for drawing with a ROP2 code. The draw callback works in device coordinates and
// may run twice, once for the target and once for the shadow, so it must give the same result each
// time. devBox has to enclose everything drawn, because the raster operation path discards
// whatever falls outside it.
void Paint(DC* dc, const RECT& devBox, int rop2, const std::function<void(cairo_t*)>& draw) {
  if (!dc->cr || rop2 == R2_NOP) return;
  // Plain copying needs no destination pixels, so it goes straight to the target and vector output
  // stays vector. The same drawing goes to the shadow to keep it current for later raster
  // operations.
  if (rop2 == R2_COPYPEN) {
    cairo_save(dc->cr);
    draw(dc->cr);
    cairo_restore(dc->cr);
    if (dc->shadowCr) {
      cairo_save(dc->shadowCr);
      draw(dc->shadowCr);
      cairo_restore(dc->shadowCr);
    }
    return;
  }
  // Draw the shape onto a transparent layer, then combine byte by byte.
  RECT box = devBox;
  // One spare pixel on each side catches shapes that round outwards past the box; the bounds then
  // cut it back to what exists.
  InflateRect(&box, 1, 1);
  IntersectRect(&box, &box, &dc->bounds);
  if (IsRectEmpty(&box)) return;
  int w = box.right - box.left, h = box.bottom - box.top;
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* lcr = cairo_create(layer);
  cairo_set_antialias(lcr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(lcr, CAIRO_FILL_RULE_EVEN_ODD);
  // Shifts the layer so that device point (box.left, box.top) is its pixel (0, 0), which keeps the
  // layer as small as the box.
  cairo_translate(lcr, -box.left, -box.top);
  draw(lcr);
  cairo_destroy(lcr);
  cairo_surface_flush(layer);

  cairo_surface_t* target = RasterSurface(dc);
  // cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or
  // cached drawing could be lost or stale.
  cairo_surface_flush(target);
  unsigned char* dst = cairo_image_surface_get_data(target);
  int dstStride = cairo_image_surface_get_stride(target);
  int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const unsigned char* src = cairo_image_surface_get_data(layer);
  int srcStride = cairo_image_surface_get_stride(layer);
  // Direct pixel access bypasses the context's translation, so the origin has to be added by hand.
  // The shadow has none.
  POINT org = dc->vector ? POINT{0, 0} : dc->origin;
  auto clip = EffectiveClip(dc);
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const unsigned char* s = src + (y - box.top) * srcStride + (x - box.left) * 4;
      // Byte 3 is alpha in a little-endian ARGB32 pixel. Less than half coverage counts as not
      // drawn and leaves the destination alone.
      if (s[3] < 128) continue;
      // Writing to memory also bypasses cairo's clip, so each pixel is tested against the region.
      if (!cairo_region_contains_point(clip.get(), x, y)) continue;
      int sx = x + org.x, sy = y + org.y;
      if (sx < 0 || sy < 0 || sx >= tw || sy >= th) continue;
      unsigned char* d = dst + sy * dstStride + sx * 4;
      // Combines blue, green and red and leaves the fourth byte of the destination as it was.
      for (int c = 0; c < 3; ++c) d[c] = Rop2Byte(rop2, s[c], d[c]);
    }
  cairo_surface_mark_dirty(target);
  cairo_surface_destroy(layer);
  FlushVector(dc, box);
}

}  // namespace win32::gdi

using namespace win32::gdi;

// ---- creation -------------------------------------------------------------------

HDC win32::gdi::CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT* clip, int dpi) {
  // Stock objects must exist before their handles are put in the new DC's state below.
  EnsureStockObjects();
  auto* dc = new DC;
  dc->dcKind = DcKind::Surface;
  dc->origin = origin;
  dc->dpiX = dc->dpiY = dpi;
  dc->st.pen = (HPEN)GetStockObject(BLACK_PEN);
  dc->st.brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  dc->st.font = (HFONT)GetStockObject(SYSTEM_FONT);
  // Every surface type but an image counts as vector. Such a surface is not asked for its size, so
  // without a clip rectangle the DC covers 1 x 1.
  bool vector = cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE;
  int w = vector ? 1 : cairo_image_surface_get_width(surface) - origin.x;
  int h = vector ? 1 : cairo_image_surface_get_height(surface) - origin.y;
  if (clip) {
    // The right and bottom edges serve as the size, so that the shadow reaches from (0, 0) to the
    // far corner of the clip. The bounds are narrowed to the clip itself once the surface is set.
    w = clip->right;
    h = clip->bottom;
  }
  SetDcSurface(dc, surface, vector, 1, w, h);
  if (clip) {
    dc->bounds = *clip;
    ApplyClip(dc);
  }
  return reinterpret_cast<HDC>(Register(dc));
}

// Returns a DC with default tools and the system DPI, but without a surface or a handle. The
// caller has to call SetDcSurface and then Register.
static DC* NewScreenLike(DcKind kind) {
  EnsureStockObjects();
  auto* dc = new DC;
  dc->dcKind = kind;
  dc->dpiX = dc->dpiY = (int)win32::display::SystemDpi();
  dc->st.pen = (HPEN)GetStockObject(BLACK_PEN);
  dc->st.brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  dc->st.font = (HFONT)GetStockObject(SYSTEM_FONT);
  return dc;
}

// A null hdc means compatible with the screen, while a non-null handle that is no DC fails. From
// the reference DC only the DPI is taken over, not its tools or mapping.
HDC CreateCompatibleDC(HDC hdc) {
  DC* ref = hdc ? AsDc(hdc) : nullptr;
  if (hdc && !ref) return nullptr;
  DC* dc = NewScreenLike(DcKind::Memory);
  if (ref) {
    const DC* a = AttribDc(ref);
    dc->dpiX = a->dpiX;
    dc->dpiY = a->dpiY;
  }
  Bitmap* b = AsBitmap(StockBitmap());
  dc->st.bitmap = StockBitmap();
  // Balances the decrement in ~DC or in SelectBitmapState when this bitmap leaves the DC.
  ++b->selectedIn;
  SetDcSurface(dc, b->surface, false, 1, 1, 1);
  return reinterpret_cast<HDC>(Register(dc));
}

namespace win32::gdi {
HDC CreatePrinterDC();  // gdi_print.cpp
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const DEVMODEW*) {
  // The comparison is exact and case-sensitive. Any other name, and null too, leads to the printer
  // DC.
  if (driver && std::wcscmp(driver, L"DISPLAY") == 0) {
    DC* dc = NewScreenLike(DcKind::Screen);
    auto mons = win32::display::Monitors();
    RECT area = mons.empty() ? RECT{0, 0, 1920, 1080} : mons[0].area;
    // The screen DC has no pixels of its own here; drawing on it goes nowhere.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    SetDcSurface(dc, s, false, 1, 1, 1);
    cairo_surface_destroy(s);
    dc->bounds = {0, 0, 1, 1};
    // Keeps the size of the first monitor, or 1920 x 1080 if none is listed, although the surface
    // behind the DC is a single pixel.
    dc->physical = {area.right - area.left, area.bottom - area.top};
    return reinterpret_cast<HDC>(Register(dc));
  }
  return win32::gdi::CreatePrinterDC();
}

HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* init) {
  return CreateDCW(driver, device, port, init);
}

BOOL DeleteDC(HDC hdc) {
  DC* dc = AsDc(hdc);
  if (!dc || dc->recording) return FALSE;  // a recording DC ends with CloseEnhMetaFile
  // AbortDoc takes the handle, so it has to run while the DC is still registered.
  if (dc->inDoc) AbortDoc(hdc);
  Unregister(dc);
  return TRUE;
}

// Answers for the DC that AttribDc returns. Non-printer DCs report the first monitor's size, also
// when a small bitmap is selected. Unknown indexes and bad handles give 0.
int GetDeviceCaps(HDC hdc, int index) {
  DC* dc = AsDc(hdc);
  if (!dc) return 0;
  dc = AttribDc(dc);
  auto mons = win32::display::Monitors();
  RECT area = mons.empty() ? RECT{0, 0, 1920, 1080} : mons[0].area;
  bool printer = dc->dcKind == DcKind::Print;
  int resX = printer ? dc->physical.cx : area.right - area.left;
  int resY = printer ? dc->physical.cy : area.bottom - area.top;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES: return resX;
    case VERTRES: return resY;
    // Millimetres from pixels and DPI: 1920 pixels at 96 DPI are 1920 * 25.4 / 96 = 508 mm.
    case HORZSIZE: return (int)std::lround(resX * 25.4 / dc->dpiX);
    case VERTSIZE: return (int)std::lround(resY * 25.4 / dc->dpiY);
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // By GDI convention -1 means more colours than a palette-sized count can express.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case PHYSICALWIDTH: return printer ? dc->physical.cx : 0;
    case PHYSICALHEIGHT: return printer ? dc->physical.cy : 0;
    case PHYSICALOFFSETX: return printer ? dc->physicalOffset.x : 0;
    case PHYSICALOFFSETY: return printer ? dc->physicalOffset.y : 0;
    default: return 0;
  }
}

// ---- saved states ---------------------------------------------------------------

static void SelectBitmapState(DC* dc, HBITMAP bitmap) {
  Bitmap* nb = AsBitmap(bitmap);
  if (!nb || bitmap == dc->st.bitmap) return;
  if (Bitmap* ob = AsBitmap(dc->st.bitmap)) --ob->selectedIn;
  ++nb->selectedIn;
  dc->st.bitmap = bitmap;
  auto keep = dc->st.clip;
  SetDcSurface(dc, nb->surface, false, 1, cairo_image_surface_get_width(nb->surface),
               cairo_image_surface_get_height(nb->surface));
}

// Pushes a copy of the whole state and returns the depth, so the first save gives 1. The copies
// hold plain handles and don't raise any selectedIn count.
int SaveDC(HDC hdc) {
  DC* dc = AsDc(hdc);
  if (!dc) return 0;
  Recorded(hdc, [](HDC t) { SaveDC(t); });
  dc->saved.push_back(dc->st);
  return (int)dc->saved.size();
}

BOOL RestoreDC(HDC hdc, int saved) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  int n = (int)dc->saved.size();
  // Positive values are absolute levels, negative ones count back from the top. With three saved
  // states, -1 and 3 both give index 2, and 1 gives index 0. Zero gives -1 and is refused.
  int target = saved < 0 ? n + saved : saved - 1;  // index of the state to restore
  if (target < 0 || target >= n) return FALSE;
  Recorded(hdc, [saved](HDC t) { RestoreDC(t, saved); });
  DcState s = dc->saved[(size_t)target];
  // Drops the restored level together with those saved after it, so a level can be restored once.
  dc->saved.resize((size_t)target);
  // The saved handles are set aside and the current ones kept in the state being installed.
  // Reselect and SelectBitmapState can then see which objects really leave the DC and adjust the
  // counts; a plain copy would skip that.
  HBITMAP bm = s.bitmap;
  s.bitmap = dc->st.bitmap;
  HPEN pen = s.pen;
  HBRUSH brush = s.brush;
  HFONT font = s.font;
  s.pen = dc->st.pen;
  s.brush = dc->st.brush;
  s.font = dc->st.font;
  dc->st = s;
  Reselect(dc, pen, brush, font);
  if (dc->dcKind == DcKind::Memory) SelectBitmapState(dc, bm);
  // SelectBitmapState does nothing when the bitmap is unchanged, so the restored clip region has
  // to be applied here.
  ApplyClip(dc);
  return TRUE;
}

// ---- selection ------------------------------------------------------------------

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DC* dc = AsDc(hdc);
  Object* o = Lookup(h);
  if (!dc || !o) return nullptr;
  if (dc->recording && o->kind != Kind::Bitmap) {
    // The picture keeps its own copy: the caller may delete the object before playback.
    void* handle = h;
    // Stock objects are recorded by their own handle. If cloning gives nothing, the original
    // handle is recorded instead.
    if (!o->stock) {
      if (Object* copy = CloneObject(o)) handle = KeepForPicture(dc, copy);
    }
    Recorded(hdc, [handle](HDC t) { SelectObject(t, handle); });
  }
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case Kind::Pen:
      old = dc->st.pen;
      Reselect(dc, (HPEN)h, dc->st.brush, dc->st.font);
      return old;
    case Kind::Brush:
      old = dc->st.brush;
      Reselect(dc, dc->st.pen, (HBRUSH)h, dc->st.font);
      return old;
    case Kind::Font:
      old = dc->st.font;
      Reselect(dc, dc->st.pen, dc->st.brush, (HFONT)h);
      return old;
    case Kind::Bitmap:
      // Only memory DCs draw on a bitmap that can be exchanged.
      if (dc->dcKind != DcKind::Memory) return nullptr;
      // A bitmap lives in one DC at a time; the default 1 x 1 bitmap in any number.
      if (!o->stock && o->selectedIn > 0 && h != dc->st.bitmap) return nullptr;
      old = dc->st.bitmap;
      SelectBitmapState(dc, (HBITMAP)h);
      return old;
    case Kind::Region:
      // A region has no previous handle to return; the result is SelectClipRgn's region code cast
      // to a handle.
      return reinterpret_cast<HGDIOBJ>((INT_PTR)SelectClipRgn(hdc, (HRGN)h));
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DC* dc = AsDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->st.bitmap;
    default: return nullptr;
  }
}

// ---- simple state ---------------------------------------------------------------

#define OX_STATE_SETTER(Name, Type, field, ...)                  \
  Type Name(HDC hdc, Type v) {                                   \
    DC* dc = AsDc(hdc);                                          \
    if (!dc) return (Type)__VA_ARGS__;                           \
    Recorded(hdc, [v](HDC t) { Name(t, v); });                   \
    Type old = (Type)dc->st.field;                               \
    dc->st.field = v;                                            \
    return old;                                                  \
  }
// Each setter returns the previous value, or the last argument when the handle is no DC. Values
// are stored unchecked. The recorded lambda captures the value and calls the same setter on the
// playback DC.
OX_STATE_SETTER(SetTextColor, COLORREF, textColor, CLR_INVALID)
OX_STATE_SETTER(SetBkColor, COLORREF, bkColor, CLR_INVALID)
OX_STATE_SETTER(SetDCBrushColor, COLORREF, dcBrushColor, CLR_INVALID)
OX_STATE_SETTER(SetDCPenColor, COLORREF, dcPenColor, CLR_INVALID)
OX_STATE_SETTER(SetTextAlign, UINT, textAlign, GDI_ERROR)
#undef OX_STATE_SETTER

int SetBkMode(HDC hdc, int mode) {
  DC* dc = AsDc(hdc);
  // Zero is neither mode, so callers can tell failure from a previous mode.
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  Recorded(hdc, [mode](HDC t) { SetBkMode(t, mode); });
  int old = dc->st.bkMode;
  dc->st.bkMode = mode;
  return old;
}
int SetROP2(HDC hdc, int rop2) {
  DC* dc = AsDc(hdc);
  // The range 1 to 16 matters to Rop2Byte, which reads rop2 - 1 as exactly four bits.
  if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  Recorded(hdc, [rop2](HDC t) { SetROP2(t, rop2); });
  int old = dc->st.rop2;
  dc->st.rop2 = rop2;
  return old;
}
int SetStretchBltMode(HDC hdc, int mode) {
  DC* dc = AsDc(hdc);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  Recorded(hdc, [mode](HDC t) { SetStretchBltMode(t, mode); });
  int old = dc->st.stretchMode;
  dc->st.stretchMode = mode;
  return old;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  // Recorded with a null output pointer, because the caller's variable may be gone by playback.
  Recorded(hdc, [x, y](HDC t) { SetBrushOrgEx(t, x, y, nullptr); });
  if (old) *old = dc->st.brushOrg;
  dc->st.brushOrg = {x, y};
  return TRUE;
}

COLORREF GetTextColor(HDC hdc) { DC* dc = AsDc(hdc); return dc ? dc->st.textColor : CLR_INVALID; }
COLORREF GetBkColor(HDC hdc) { DC* dc = AsDc(hdc); return dc ? dc->st.bkColor : CLR_INVALID; }
int GetBkMode(HDC hdc) { DC* dc = AsDc(hdc); return dc ? dc->st.bkMode : 0; }
UINT GetTextAlign(HDC hdc) { DC* dc = AsDc(hdc); return dc ? dc->st.textAlign : GDI_ERROR; }
int GetROP2(HDC hdc) { DC* dc = AsDc(hdc); return dc ? dc->st.rop2 : 0; }
int GetStretchBltMode(HDC hdc) { DC* dc = AsDc(hdc); return dc ? dc->st.stretchMode : 0; }

// ---- mapping modes --------------------------------------------------------------

static void FixIsotropic(DC* dc) {
  DcState& s = dc->st;
  if (s.mapMode != MM_ISOTROPIC) return;
  double xd = std::fabs((double)s.vpExt.cx / s.winExt.cx);
  double yd = std::fabs((double)s.vpExt.cy / s.winExt.cy);
  if (xd > yd) {
    LONG mag = std::labs((LONG)MulDiv(s.winExt.cx, std::abs(s.vpExt.cy), std::abs(s.winExt.cy)));
    s.vpExt.cx = s.vpExt.cx < 0 ? -mag : mag;
  } else if (yd > xd) {
    LONG mag = std::labs((LONG)MulDiv(s.winExt.cy, std::abs(s.vpExt.cx), std::abs(s.winExt.cx)));
    s.vpExt.cy = s.vpExt.cy < 0 ? -mag : mag;
  }
}

// Sets the extents that belong to the mode and leaves both origins alone. Returns the previous
// mode, or 0 for a bad handle or mode.
int SetMapMode(HDC hdc, int mode) {
  DC* dc = AsDc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  Recorded(hdc, [mode](HDC t) { SetMapMode(t, mode); });
  DcState& s = dc->st;
  int old = s.mapMode;
  s.mapMode = mode;
  const DC* a = AttribDc(dc);
  int dx = a->dpiX, dy = a->dpiY;
  // Maps one inch of logical units to one inch of device pixels, with y pointing up through the
  // negative extent. For MM_TWIPS at 96 DPI, 1440 units cover 96 pixels.
  auto metric = [&](LONG unitsPerInchTimes10, LONG div) {
    s.winExt = {unitsPerInchTimes10 / div, unitsPerInchTimes10 / div};
    s.vpExt = {dx, -dy};
  };
  switch (mode) {
    case MM_TEXT: s.winExt = {1, 1}; s.vpExt = {1, 1}; break;
    case MM_LOMETRIC: metric(254, 1); break;
    case MM_HIMETRIC: metric(2540, 1); break;
    case MM_LOENGLISH: metric(100, 1); break;
    case MM_HIENGLISH: metric(1000, 1); break;
    case MM_TWIPS: metric(1440, 1); break;
    case MM_ISOTROPIC: metric(254, 1); break;
    case MM_ANISOTROPIC: break;  // keeps the current extents
  }
  return old;
}
int GetMapMode(HDC hdc) { DC* dc = AsDc(hdc); return dc ? dc->st.mapMode : 0; }

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  Recorded(hdc, [x, y](HDC t) { SetWindowOrgEx(t, x, y, nullptr); });
  if (old) *old = dc->st.winOrg;
  dc->st.winOrg = {x, y};
  return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  Recorded(hdc, [x, y](HDC t) { SetViewportOrgEx(t, x, y, nullptr); });
  if (old) *old = dc->st.vpOrg;
  dc->st.vpOrg = {x, y};
  return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  // Goes through the setter, so a picture records the resulting absolute origin rather than the
  // offset.
  return SetWindowOrgEx(hdc, dc->st.winOrg.x + dx, dc->st.winOrg.y + dy, old);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  return SetViewportOrgEx(hdc, dc->st.vpOrg.x + dx, dc->st.vpOrg.y + dy, old);
}
// The fixed modes accept the call but ignore it, and it isn't recorded. In MM_ISOTROPIC, set the
// window before the viewport: FixIsotropic only shrinks vpExt, so with vpExt 100 x 100 a window of
// 200 x 100 cuts it to 100 x 50, and only a new viewport call can enlarge it.
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.winExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  Recorded(hdc, [x, y](HDC t) { SetWindowExtEx(t, x, y, nullptr); });
  dc->st.winExt = {x, y};
  FixIsotropic(dc);
  return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.vpExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  // Zero is refused because the mapping divides by winExt and its inverse by vpExt. The old extent
  // has already been written by then.
  if (x == 0 || y == 0) return FALSE;
  Recorded(hdc, [x, y](HDC t) { SetViewportExtEx(t, x, y, nullptr); });
  dc->st.vpExt = {x, y};
  FixIsotropic(dc);
  return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out) { DC* dc = AsDc(hdc); if (!dc || !out) return FALSE; *out = dc->st.winOrg; return TRUE; }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) { DC* dc = AsDc(hdc); if (!dc || !out) return FALSE; *out = dc->st.vpOrg; return TRUE; }
BOOL GetWindowExtEx(HDC hdc, LPSIZE out) { DC* dc = AsDc(hdc); if (!dc || !out) return FALSE; *out = dc->st.winExt; return TRUE; }
BOOL GetViewportExtEx(HDC hdc, LPSIZE out) { DC* dc = AsDc(hdc); if (!dc || !out) return FALSE; *out = dc->st.vpExt; return TRUE; }

// Converts the points in place, rounding halves upwards as ToDevice does. A null array passes if
// the count is zero or less.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  DC* dc = AsDc(hdc);
  if (!dc || (!pts && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) {
    // Without the picture transform: the caller's device space.
    DcState& s = dc->st;
    pts[i].x = (LONG)std::floor((double)(pts[i].x - s.winOrg.x) * s.vpExt.cx / s.winExt.cx + s.vpOrg.x + 0.5);
    pts[i].y = (LONG)std::floor((double)(pts[i].y - s.winOrg.y) * s.vpExt.cy / s.winExt.cy + s.vpOrg.y + 0.5);
  }
  return TRUE;
}
// The inverse of LPtoDP, though not exact: with winExt 2 and vpExt 1, logical 3 becomes device 2,
// which comes back as 4.
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  DC* dc = AsDc(hdc);
  if (!dc || (!pts && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) {
    DcState& s = dc->st;
    pts[i].x = (LONG)std::floor((double)(pts[i].x - s.vpOrg.x) * s.winExt.cx / s.vpExt.cx + s.winOrg.x + 0.5);
    pts[i].y = (LONG)std::floor((double)(pts[i].y - s.vpOrg.y) * s.winExt.cy / s.vpExt.cy + s.winOrg.y + 0.5);
  }
  return TRUE;
}

// Multiplies in 64 bits and rounds halves away from zero: MulDiv(7, 1, 2) is 4 and MulDiv(-7, 1,
// 2) is -4. A zero denominator or a magnitude above 0x7FFFFFFF gives -1, which is also a possible
// regular result.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long p = (long long)number * numerator;
  bool neg = (p < 0) != (denominator < 0);
  // Works on magnitudes so that adding d / 2 rounds alike for both signs; the sign goes back on at
  // the end.
  long long a = p < 0 ? -p : p, d = denominator < 0 ? -(long long)denominator : denominator;
  long long q = (a + d / 2) / d;
  if (q > 0x7FFFFFFFLL) return -1;
  return (int)(neg ? -q : q);
}
