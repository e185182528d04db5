// Regions (sets of pixel rectangles, right and bottom edges excluded) and the
// DC's clip region.
#include <cmath>

#include "platform/win32/gdi_internal.h"

using namespace win32::gdi;

namespace {

using RegionPtr = std::shared_ptr<cairo_region_t>;
// Regions are cairo regions behind HRGN handles, and curved or polygonal shapes become regions by
// filling a mask and collecting its pixel runs. Raw region pointers change owner as they pass
// along: NewRegion, SetClip and this wrapper take over what they are given, while Transform and
// CurrentClipOrBounds return regions the caller must free or hand on. Clip calls build a new
// device region, store it in the DC state, run ApplyClip and report the complexity of the
// effective clip. On a recording DC, fills and clip changes are also kept as calls that replay on
// another DC with fresh region handles.
RegionPtr Own(cairo_region_t* r) { return RegionPtr(r, cairo_region_destroy); }

int Complexity(cairo_region_t* r) {
  int n = cairo_region_num_rectangles(r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Takes ownership of r, so callers must not destroy it. The region a new Region starts with is
// freed first, or it would leak.
HRGN NewRegion(cairo_region_t* r) {
  auto* reg = new Region;
  cairo_region_destroy(reg->rgn);
  reg->rgn = r;
  return reinterpret_cast<HRGN>(Register(reg));
}

// Pixels whose centres lie inside the path, as a region.
cairo_region_t* RasterRegion(const RECT& box, const std::function<void(cairo_t*)>& path, bool winding) {
  cairo_region_t* out = cairo_region_create();
  int w = box.right - box.left, h = box.bottom - box.top;
  // An empty box gives an empty region, and the path callback is never run.
  if (w <= 0 || h <= 0) return out;
  cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(m);
  // Without antialiasing a pixel is either fully covered or untouched, so the 128 threshold below
  // splits them cleanly.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  // Moves the box corner to the mask's origin, so callbacks can draw in the region's own
  // coordinates.
  cairo_translate(cr, -box.left, -box.top);
  path(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(m);
  const unsigned char* d = cairo_image_surface_get_data(m);
  int st = cairo_image_surface_get_stride(m);
  for (int y = 0; y < h; ++y) {
    // Each row is cut into runs of covered pixels. A row of 0 0 255 255 0 gives x0 = 2 and x = 4,
    // so a rectangle 2 wide at box.left + 2.
    int x = 0;
    while (x < w) {
      while (x < w && d[y * st + x] < 128) ++x;
      int x0 = x;
      while (x < w && d[y * st + x] >= 128) ++x;
      if (x > x0) {
        cairo_rectangle_int_t r{box.left + x0, box.top + y, x - x0, 1};
        cairo_region_union_rectangle(out, &r);
      }
    }
  }
  cairo_surface_destroy(m);
  return out;
}

// The result is always a new region owned by the caller, even when nothing needs mapping.
cairo_region_t* Transform(DC* dc, cairo_region_t* src, bool logical) {
  // Device regions pass through the picture transform only; logical ones map fully.
  cairo_region_t* out = cairo_region_create();
  int n = cairo_region_num_rectangles(src);
  const DcState& s = dc->st;
  bool identity = s.playSx == 1 && s.playSy == 1 && s.playOx == 0 && s.playOy == 0;
  if (!logical && identity) {
    cairo_region_union(out, src);
    return out;
  }
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(src, i, &r);
    RECT d;
    if (logical) {
      d = ToDevice(dc, RECT{r.x, r.y, r.x + r.width, r.y + r.height});
    } else {
      // Edges are rounded, not widths, so touching rectangles still touch after scaling. At scale
      // 0.5 the spans 0-3 and 3-6 become 0-2 and 2-3, with no gap or overlap.
      auto X = [&](int v) { return (LONG)std::floor(v * s.playSx + s.playOx + 0.5); };
      auto Y = [&](int v) { return (LONG)std::floor(v * s.playSy + s.playOy + 0.5); };
      d = {X(r.x), Y(r.y), X(r.x + r.width), Y(r.y + r.height)};
      // A negative picture scale mirrors the rectangle, which would otherwise give it a negative
      // size.
      if (d.left > d.right) std::swap(d.left, d.right);
      if (d.top > d.bottom) std::swap(d.top, d.bottom);
    }
    cairo_rectangle_int_t dr{d.left, d.top, d.right - d.left, d.bottom - d.top};
    cairo_region_union_rectangle(out, &dr);
  }
  return out;
}

// Returns a copy the caller owns and may change. With no clip set, combining starts from the whole
// surface, cut to the clip of the picture being played.
cairo_region_t* CurrentClipOrBounds(DC* dc) {
  if (dc->st.clip) return cairo_region_copy(dc->st.clip.get());
  cairo_rectangle_int_t b{dc->bounds.left, dc->bounds.top, dc->bounds.right - dc->bounds.left,
                          dc->bounds.bottom - dc->bounds.top};
  cairo_region_t* r = cairo_region_create_rectangle(&b);
  if (dc->st.playClip) cairo_region_intersect(r, dc->st.playClip.get());
  return r;
}

// Takes ownership of r. A null r removes the clip, but never beyond playClip: the two then share
// one region, which stays intact because CurrentClipOrBounds copies before anything is changed.
int SetClip(DC* dc, cairo_region_t* r) {
  if (r && dc->st.playClip) cairo_region_intersect(r, dc->st.playClip.get());
  dc->st.clip = r ? Own(r) : dc->st.playClip;
  ApplyClip(dc);
  auto eff = EffectiveClip(dc);
  return Complexity(eff.get());
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  cairo_rectangle_int_t r{left, top, right - left, bottom - top};
  return NewRegion(cairo_region_create_rectangle(&r));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
  if (!rc) return nullptr;
  return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  RECT box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return NewRegion(RasterRegion(box, [&](cairo_t* cr) {
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle is stretched to the box: corners (0,0) and (10,6) give centre (5,3) and radii
    // 5 and 3.
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  }, true));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int we, int he) {
  RECT box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return NewRegion(RasterRegion(box, [&](cairo_t* cr) {
    double l = box.left, t = box.top, r = box.right, b = box.bottom;
    // The corner size is a full ellipse width, hence the halving. It is capped at half the box:
    // width 50 on a box 20 wide gives min(25, 10) = 10, and the arcs meet in the middle.
    double rx = std::min(std::abs(we) / 2.0, (r - l) / 2), ry = std::min(std::abs(he) / 2.0, (b - t) / 2);
    if (rx <= 0 || ry <= 0) {
      cairo_rectangle(cr, l, t, r - l, b - t);
      return;
    }
    auto corner = [&](double cx, double cy, double a0) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
      cairo_restore(cr);
    };
    // The order matters: cairo_arc joins the current point to the start of the arc with a line, so
    // going clockwise from the top right draws the straight sides, and closing the path adds the
    // left one.
    corner(r - rx, t + ry, -M_PI / 2);
    corner(r - rx, b - ry, 0);
    corner(l + rx, b - ry, M_PI / 2);
    corner(l + rx, t + ry, M_PI);
    cairo_close_path(cr);
  }, true));
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
  if (!pts || count < 3) return nullptr;
  RECT box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  // The box ends at the largest coordinates, not one past them, since pixels there have their
  // centres outside. A square from (0,0) to (4,4) covers 16 pixels; points all on one horizontal
  // or vertical line give an empty region.
  for (int i = 0; i < count; ++i) {
    box.left = std::min(box.left, pts[i].x);
    box.top = std::min(box.top, pts[i].y);
    box.right = std::max(box.right, pts[i].x);
    box.bottom = std::max(box.bottom, pts[i].y);
  }
  return NewRegion(RasterRegion(box, [&](cairo_t* cr) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
  }, fillMode == WINDING));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  Region* d = AsRegion(dst);
  Region* ra = AsRegion(a);
  Region* rb = AsRegion(b);
  if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR;
  // The result is built in a copy and dst is replaced last, so dst may be the same region as a or
  // b. An unknown mode leaves dst as it was.
  cairo_region_t* r = cairo_region_copy(ra->rgn);
  switch (mode) {
    case RGN_AND: cairo_region_intersect(r, rb->rgn); break;
    case RGN_OR: cairo_region_union(r, rb->rgn); break;
    case RGN_XOR: cairo_region_xor(r, rb->rgn); break;
    case RGN_DIFF: cairo_region_subtract(r, rb->rgn); break;
    case RGN_COPY: break;
    default: cairo_region_destroy(r); return ERROR;
  }
  cairo_region_destroy(d->rgn);
  d->rgn = r;
  return Complexity(r);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  Region* r = AsRegion(rgn);
  if (!r) return ERROR;
  cairo_region_translate(r->rgn, dx, dy);
  return Complexity(r->rgn);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Region* ra = AsRegion(a);
  Region* rb = AsRegion(b);
  // ERROR is 0, so a bad handle reads as "not equal".
  if (!ra || !rb) return ERROR;
  return cairo_region_equal(ra->rgn, rb->rgn) ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  Region* r = AsRegion(rgn);
  return r && cairo_region_contains_point(r->rgn, x, y);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  Region* r = AsRegion(rgn);
  if (!r) return FALSE;
  cairo_region_destroy(r->rgn);
  // Corners may come in any order: left 10 and right 4 give a span starting at 4, 6 wide.
  cairo_rectangle_int_t rc{std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top)};
  r->rgn = cairo_region_create_rectangle(&rc);
  return TRUE;
}

int GetRgnBox(HRGN rgn, LPRECT out) {
  Region* r = AsRegion(rgn);
  if (!r || !out) return ERROR;
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r->rgn, &e);
  *out = {e.x, e.y, e.x + e.width, e.y + e.height};
  return Complexity(r->rgn);
}

static BOOL FillRegionWith(HDC hdc, cairo_region_t* logical, Brush* b) {
  DC* dc = AsDc(hdc);
  if (!dc || !b) return FALSE;
  // The region is mapped to device pixels before painting, so Paint gets exact bounds and the
  // rectangles need no further transform.
  auto dev = Own(Transform(dc, logical, true));
  cairo_rectangle_int_t e;
  cairo_region_get_extents(dev.get(), &e);
  Paint(dc, RECT{e.x, e.y, e.x + e.width, e.y + e.height}, R2_COPYPEN, [&](cairo_t* cr) {
    if (!SetBrushSource(dc, cr, b)) return;
    cairo_new_path(cr);
    int n = cairo_region_num_rectangles(dev.get());
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(dev.get(), i, &r);
      cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  });
  return TRUE;
}

// Returns FALSE when the DC is not recording, which tells FillRgn and FrameRgn to paint directly.
static BOOL RecordRegionFill(HDC hdc, cairo_region_t* rgn, Brush* b, int w, int h, bool frame) {
  DC* dc = AsDc(hdc);
  if (!dc || !dc->recording) return FALSE;
  // The caller may delete its brush and region before the picture is played, so the picture keeps
  // a clone of one and a copy of the other.
  void* kept = KeepForPicture(dc, CloneObject(b));
  auto copy = Own(cairo_region_copy(rgn));
  Recorded(hdc, [=](HDC t) {
    // Each replay wraps a new copy in a handle and deletes it afterwards, so the recorded region
    // survives for the next replay.
    HRGN r = NewRegion(cairo_region_copy(copy.get()));
    if (frame) FrameRgn(t, r, reinterpret_cast<HBRUSH>(kept), w, h);
    else FillRgn(t, r, reinterpret_cast<HBRUSH>(kept));
    DeleteObject(r);
  });
  cairo_rectangle_int_t e;
  cairo_region_get_extents(rgn, &e);
  NoteBounds(dc, ToDevice(dc, RECT{e.x, e.y, e.x + e.width, e.y + e.height}));
  return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  Region* r = AsRegion(rgn);
  Brush* b = AsBrush(brush);
  if (!r || !b) return FALSE;
  if (RecordRegionFill(hdc, r->rgn, b, 0, 0, false)) return TRUE;
  return FillRegionWith(hdc, r->rgn, b);
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  return FillRgn(hdc, rgn, dc->st.brush);
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
  Region* r = AsRegion(rgn);
  Brush* b = AsBrush(brush);
  if (!r || !b || w < 0 || h < 0) return FALSE;
  if (RecordRegionFill(hdc, r->rgn, b, w, h, true)) return TRUE;
  // The frame is the region less the region shrunk by (w, h) on every side.
  cairo_region_t* inner = cairo_region_copy(r->rgn);
  // A pixel is inside only if it stays in the region under all four shifts. For a 10x10 region at
  // the origin with w = 1 and h = 2, inner is 1-9 by 2-8, and the frame is what remains. With both
  // zero the frame is empty.
  int shifts[4][2] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
  for (auto& s : shifts) {
    cairo_region_t* moved = cairo_region_copy(r->rgn);
    cairo_region_translate(moved, s[0], s[1]);
    cairo_region_intersect(inner, moved);
    cairo_region_destroy(moved);
  }
  cairo_region_t* frame = cairo_region_copy(r->rgn);
  cairo_region_subtract(frame, inner);
  cairo_region_destroy(inner);
  BOOL ok = FillRegionWith(hdc, frame, b);
  cairo_region_destroy(frame);
  return ok;
}

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
  DC* dc = AsDc(hdc);
  if (!dc) return ERROR;
  Region* r = AsRegion(rgn);
  // A null handle is valid only with RGN_COPY, where it removes the clip. A handle that is not a
  // region is an error in every mode.
  if (!r && !(mode == RGN_COPY && !rgn)) return ERROR;
  // Recording does not end the call: the clip is also set on this DC, so later clip queries and
  // combinations see it.
  if (dc->recording) {
    auto copy = r ? Own(cairo_region_copy(r->rgn)) : RegionPtr();
    Recorded(hdc, [copy, mode](HDC t) {
      HRGN h = copy ? NewRegion(cairo_region_copy(copy.get())) : nullptr;
      ExtSelectClipRgn(t, h, mode);
      if (h) DeleteObject(h);
    });
  }
  if (!r) return SetClip(dc, nullptr);
  // Clip regions are already in device units, so window and viewport mapping are left out; only
  // the picture transform applies.
  cairo_region_t* dev = Transform(dc, r->rgn, false);
  // SetClip takes over dev here, and cur at the end, so neither is destroyed after those calls.
  if (mode == RGN_COPY) return SetClip(dc, dev);
  cairo_region_t* cur = CurrentClipOrBounds(dc);
  switch (mode) {
    case RGN_AND: cairo_region_intersect(cur, dev); break;
    case RGN_OR: cairo_region_union(cur, dev); break;
    case RGN_XOR: cairo_region_xor(cur, dev); break;
    case RGN_DIFF: cairo_region_subtract(cur, dev); break;
    default: cairo_region_destroy(cur); cairo_region_destroy(dev); return ERROR;
  }
  cairo_region_destroy(dev);
  return SetClip(dc, cur);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = AsDc(hdc);
  if (!dc) return ERROR;
  Recorded(hdc, [=](HDC t) { IntersectClipRect(t, left, top, right, bottom); });
  // Unlike the regions given to ExtSelectClipRgn, this rectangle is in logical units and goes
  // through the full mapping.
  RECT d = ToDevice(dc, RECT{left, top, right, bottom});
  cairo_region_t* cur = CurrentClipOrBounds(dc);
  cairo_rectangle_int_t r{d.left, d.top, d.right - d.left, d.bottom - d.top};
  cairo_region_intersect_rectangle(cur, &r);
  // Intersecting can only shrink the current clip, so the playClip step in SetClip is not needed.
  dc->st.clip = Own(cur);
  ApplyClip(dc);
  return Complexity(EffectiveClip(dc).get());
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = AsDc(hdc);
  if (!dc) return ERROR;
  Recorded(hdc, [=](HDC t) { ExcludeClipRect(t, left, top, right, bottom); });
  RECT d = ToDevice(dc, RECT{left, top, right, bottom});
  // With no clip set yet, this begins as the whole drawable area, so the result is everything but
  // the rectangle.
  cairo_region_t* cur = CurrentClipOrBounds(dc);
  cairo_rectangle_int_t r{d.left, d.top, d.right - d.left, d.bottom - d.top};
  cairo_region_subtract_rectangle(cur, &r);
  dc->st.clip = Own(cur);
  ApplyClip(dc);
  return Complexity(EffectiveClip(dc).get());
}

int GetClipBox(HDC hdc, LPRECT out) {
  DC* dc = AsDc(hdc);
  if (!dc || !out) return ERROR;
  auto eff = EffectiveClip(dc);
  cairo_rectangle_int_t e;
  cairo_region_get_extents(eff.get(), &e);
  // Mapping can flip an axis, as when y grows upwards, so the corners are sorted again after
  // conversion.
  POINT a = ToLogical(dc, e.x, e.y), b = ToLogical(dc, e.x + e.width, e.y + e.height);
  *out = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return Complexity(eff.get());
}

int GetClipRgn(HDC hdc, HRGN out) {
  DC* dc = AsDc(hdc);
  Region* r = AsRegion(out);
  if (!dc || !r) return -1;
  // Returns 0 without touching out when no clip is set, 1 with a copy of the clip in device units,
  // and -1 for a bad handle.
  if (!dc->st.clip) return 0;
  cairo_region_destroy(r->rgn);
  r->rgn = cairo_region_copy(dc->st.clip.get());
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  POINT p = ToDevice(dc, x, y);
  return cairo_region_contains_point(EffectiveClip(dc).get(), p.x, p.y);
}
