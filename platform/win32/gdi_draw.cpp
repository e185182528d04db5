// Lines, shapes, pixels and rectangle fills, with GDI's pixel rules: shapes
// leave out their right and bottom edges, LineTo leaves out its end point, a
// thin pen draws one pixel wide.
#include <cmath>
#include <vector>

#include "platform/win32/gdi_internal.h"

namespace win32::gdi {
namespace {

// The selected pen resolved for one drawing call, with its width in device pixels. The defaults
// describe a solid black pen one pixel wide.
struct PenInfo {
  bool null = false;
  bool thin = true;  // one device pixel
  double width = 1;
  int style = PS_SOLID;
  COLORREF color = 0;
};

PenInfo GetPen(DC* dc) {
  PenInfo p;
  Pen* pen = AsPen(dc->st.pen);
  // If the selected handle is no pen, drawing goes on with the black stock pen.
  if (!pen) pen = AsPen(GetStockObject(BLACK_PEN));
  p.style = (int)(pen->lp.lopnStyle & PS_STYLE_MASK);
  p.null = p.style == PS_NULL;
  p.color = PenColor(dc, pen);
  double w = pen->lp.lopnWidth.x * ScaleX(dc);
  // A width of 0 means one pixel at any scale, and so does anything that scales to one pixel or
  // less. Width 3 at scale 0.25 is 0.75 and thus thin; at scale 1.5 it is 4.5 and becomes 5.
  p.thin = pen->lp.lopnWidth.x == 0 || w <= 1.0;
  p.width = p.thin ? 1 : std::floor(w + 0.5);
  // Dash patterns exist for thin pens only; wider ones are drawn solid.
  if (!p.thin && p.style != PS_NULL) p.style = PS_SOLID;
  return p;
}

// Tells the raster contexts from a vector target, since Paint can hand the same callback one of
// each.
bool IsImage(cairo_t* cr) { return cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE; }

// Pixels of a thin line from a to b, without b. `phase` carries the dot pattern on.
void LinePixels(POINT a, POINT b, std::vector<std::pair<POINT, bool>>& out, int style, int& phase) {
  // Alternating on and off lengths in pixels, beginning with on.
  static const int dash[] = {18, 6}, dot[] = {3, 3}, dashdot[] = {9, 6, 3, 6}, dashdotdot[] = {9, 3, 3, 3, 3, 3};
  const int* pat = nullptr;
  int n = 0;
  switch (style) {
    case PS_DASH: pat = dash; n = 2; break;
    case PS_DOT: pat = dot; n = 2; break;
    case PS_DASHDOT: pat = dashdot; n = 4; break;
    case PS_DASHDOTDOT: pat = dashdotdot; n = 6; break;
    default: break;
  }
  int total = 0;
  for (int i = 0; i < n; ++i) total += pat[i];
  auto on = [&](int ph) {
    if (!pat) return true;
    // Walks the pattern to the run that holds the phase; even runs are on. For PS_DASH phase 20
    // passes the 18 drawn pixels and falls 2 into the gap of 6, so it is off.
    int p = ph % total;
    for (int i = 0; i < n; ++i) {
      if (p < pat[i]) return i % 2 == 0;
      p -= pat[i];
    }
    return true;
  };
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  // Bresenham's algorithm with dy kept negative, so one error term serves all directions. From (0,
  // 0) to (3, 1) it starts at err = 2 and yields (0, 0), (1, 0) and (2, 1). Equal end points yield
  // nothing.
  int err = dx + dy;
  int x = a.x, y = a.y;
  while (!(x == b.x && y == b.y)) {
    out.push_back({POINT{x, y}, on(phase)});
    ++phase;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Smallest half-open box around the points, hence the + 1 on the far edges, widened by grow for
// the pen. No points give an empty box.
RECT BoxOf(const std::vector<POINT>& pts, int grow) {
  RECT r{0, 0, 0, 0};
  if (pts.empty()) return r;
  r = {pts[0].x, pts[0].y, pts[0].x + 1, pts[0].y + 1};
  for (const POINT& p : pts) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x + 1);
    r.bottom = std::max(r.bottom, p.y + 1);
  }
  InflateRect(&r, grow, grow);
  return r;
}

// Strokes the device polyline with the DC's pen; `closed` joins the last point to the first.
void StrokePolyline(DC* dc, cairo_t* cr, const PenInfo& pen, const std::vector<POINT>& pts, bool closed) {
  if (pen.null || pts.size() < 2) return;
  // Thin lines on an image are built pixel by pixel to match GDI exactly. A solid thin line on a
  // vector target is stroked below instead, while a patterned one is built from pixels there too.
  if (pen.thin && (IsImage(cr) || pen.style != PS_SOLID)) {
    // A solid pen along rows and columns only: one rectangle per segment, the
    // same pixels as walking them (end point left out).
    if (pen.style == PS_SOLID) {
      // A closed line has one more segment, and the modulo below leads it from the last point back
      // to the first.
      const size_t segments = pts.size() - 1 + (closed ? 1 : 0);
      bool axis = true;
      for (size_t i = 0; i < segments && axis; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % pts.size()];
        axis = a.x == b.x || a.y == b.y;
      }
      if (axis) {
        cairo_new_path(cr);
        for (size_t i = 0; i < segments; ++i) {
          const POINT& a = pts[i];
          const POINT& b = pts[(i + 1) % pts.size()];
          // Leaves out the end point in either direction. From x = 5 to x = 2 the rectangle starts
          // at 3 and is 3 wide, covering 3, 4 and 5.
          if (a.y == b.y && a.x != b.x)
            cairo_rectangle(cr, b.x > a.x ? a.x : b.x + 1, a.y, std::abs(b.x - a.x), 1);
          else if (a.x == b.x && a.y != b.y)
            cairo_rectangle(cr, a.x, b.y > a.y ? a.y : b.y + 1, 1, std::abs(b.y - a.y));
        }
        SetSource(cr, pen.color);
        // Segments may cross or retrace each other, and under the even-odd rule the shared pixels
        // would cancel out.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        return;
      }
    }
    std::vector<std::pair<POINT, bool>> px;
    // One phase runs through all segments, so the pattern continues around corners instead of
    // restarting.
    int phase = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) LinePixels(pts[i], pts[i + 1], px, pen.style, phase);
    if (closed) LinePixels(pts.back(), pts.front(), px, pen.style, phase);
    cairo_new_path(cr);
    bool anyOff = false;
    for (auto& [p, on] : px) {
      if (on) cairo_rectangle(cr, p.x, p.y, 1, 1);
      else anyOff = true;
    }
    SetSource(cr, pen.color);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    // With an opaque background the gaps are filled in the background colour; with a transparent
    // one they keep what was there.
    if (anyOff && dc->st.bkMode == OPAQUE) {
      for (auto& [p, on] : px)
        if (!on) cairo_rectangle(cr, p.x, p.y, 1, 1);
      SetSource(cr, dc->st.bkColor);
      cairo_fill(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    return;
  }
  cairo_new_path(cr);
  // The half pixel puts the line through pixel centres, so its width spreads evenly to both sides.
  cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
  if (closed) cairo_close_path(cr);
  cairo_set_line_width(cr, pen.width);
  cairo_set_line_cap(cr, pen.thin ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, pen.thin ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  SetSource(cr, pen.color);
  cairo_stroke(cr);
}

std::vector<POINT> MapPoints(DC* dc, const POINT* pts, int n) {
  std::vector<POINT> out;
  out.reserve((size_t)n);
  for (int i = 0; i < n; ++i) out.push_back(ToDevice(dc, pts[i].x, pts[i].y));
  return out;
}

// Closed shapes drawn by path: interior with the brush, outline with the pen.
void Shape(DC* dc, const RECT& devBox, const std::function<void(cairo_t*, double inset)>& path, bool fill = true) {
  // Pen and brush are resolved once, before Paint runs the callback for target and shadow.
  PenInfo pen = GetPen(dc);
  Brush* brush = AsBrush(dc->st.brush);
  RECT box = devBox;
  // The outline is centred on the edge pixels and a wide pen reaches past the shape, so the box
  // must grow or Paint would cut it off under a raster operation.
  InflateRect(&box, (int)pen.width, (int)pen.width);
  Paint(dc, box, dc->st.rop2, [&](cairo_t* cr) {
    if (fill && SetBrushSource(dc, cr, brush)) {
      path(cr, pen.null ? 0.5 : 0.5);
      cairo_fill(cr);
    }
    if (!pen.null) {
      // cairo_fill consumed the path, so it is built again. The inset of 0.5 centres a one-pixel
      // outline on the border pixels: a box from 0 to 10 is outlined from 0.5 to 9.5, covering
      // pixels 0 to 9.
      path(cr, 0.5);
      cairo_set_line_width(cr, pen.width);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      SetSource(cr, pen.color);
      cairo_stroke(cr);
    }
  });
}

// Draws a unit circle under a scaled transform. The transform is restored before the caller
// strokes, otherwise the pen would be stretched along with the circle. A box without width or
// height leaves an empty path.
void EllipsePath(cairo_t* cr, double l, double t, double r, double b) {
  cairo_new_path(cr);
  double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
}

void RoundRectPath(cairo_t* cr, double l, double t, double r, double b, double ew, double eh) {
  cairo_new_path(cr);
  // ew and eh are full corner diameters, so they are halved, and limited to half the box so that
  // opposite corners can't overlap. A zero radius gives a plain rectangle.
  double rx = std::min(ew / 2, (r - l) / 2), ry = std::min(eh / 2, (b - t) / 2);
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
  // The corners run clockwise from the top right; cairo_arc adds the straight edge from the end of
  // the previous arc.
  corner(r - rx, t + ry, -M_PI / 2);
  corner(r - rx, b - ry, 0);
  corner(l + rx, b - ry, M_PI / 2);
  corner(l + rx, t + ry, M_PI);
  cairo_close_path(cr);
}

}  // namespace

// Reports the points to NoteBounds with one pixel of margin, for calls that were recorded instead
// of painted.
void NoteBoundsPts(DC* dc, const std::vector<POINT>& pts) { NoteBounds(dc, BoxOf(pts, 1)); }

}  // namespace win32::gdi

using namespace win32::gdi;

// The current position is kept in logical units, so a later change of mapping moves the point
// where the next LineTo starts.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  Recorded(hdc, [x, y](HDC t) { MoveToEx(t, x, y, nullptr); });
  if (old) *old = dc->st.cur;
  dc->st.cur = {x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) {
  DC* dc = AsDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.cur;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  POINT pts[2] = {dc->st.cur, {x, y}};
  std::vector<POINT> dev = MapPoints(dc, pts, 2);
  // When Recorded takes the call, the bounds are noted and nothing is painted. The position still
  // advances, since the next LineTo starts from it.
  if (Recorded(hdc, [x, y](HDC t) { LineTo(t, x, y); }, nullptr)) {
    NoteBoundsPts(dc, dev);
    dc->st.cur = {x, y};
    return TRUE;
  }
  dc->st.cur = {x, y};
  PenInfo pen = GetPen(dc);
  Paint(dc, BoxOf(dev, (int)pen.width), dc->st.rop2, [&](cairo_t* cr) { StrokePolyline(dc, cr, pen, dev, false); });
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DC* dc = AsDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  std::vector<POINT> dev = MapPoints(dc, points, count);
  // The picture needs its own copy of the points, because the caller's array may be gone by
  // playback. The current position is neither used nor changed here.
  std::vector<POINT> copy(points, points + count);
  if (Recorded(hdc, [copy](HDC t) { Polyline(t, copy.data(), (int)copy.size()); })) {
    NoteBoundsPts(dc, dev);
    return TRUE;
  }
  PenInfo pen = GetPen(dc);
  Paint(dc, BoxOf(dev, (int)pen.width), dc->st.rop2, [&](cairo_t* cr) { StrokePolyline(dc, cr, pen, dev, false); });
  return TRUE;
}

// Draws the lines one after another from a single point array. A count below 2 stops the call with
// FALSE, but the lines before it have been drawn already.
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
  if (!points || !counts) return FALSE;
  size_t at = 0;
  for (DWORD i = 0; i < polylines; ++i) {
    if (counts[i] < 2) return FALSE;
    if (!Polyline(hdc, points + at, (int)counts[i])) return FALSE;
    at += counts[i];
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  DC* dc = AsDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  std::vector<POINT> dev = MapPoints(dc, points, count);
  std::vector<POINT> copy(points, points + count);
  if (Recorded(hdc, [copy](HDC t) { Polygon(t, copy.data(), (int)copy.size()); })) {
    NoteBoundsPts(dc, dev);
    return TRUE;
  }
  PenInfo pen = GetPen(dc);
  Brush* brush = AsBrush(dc->st.brush);
  // Fills first and outlines second, so the pen stays on top. Self-crossing polygons get the
  // even-odd rule that the context arrives with.
  Paint(dc, BoxOf(dev, (int)pen.width), dc->st.rop2, [&](cairo_t* cr) {
    if (SetBrushSource(dc, cr, brush)) {
      cairo_new_path(cr);
      cairo_move_to(cr, dev[0].x + 0.5, dev[0].y + 0.5);
      for (size_t i = 1; i < dev.size(); ++i) cairo_line_to(cr, dev[i].x + 0.5, dev[i].y + 0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    StrokePolyline(dc, cr, pen, dev, true);
  });
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  RECT d = ToDevice(dc, RECT{left, top, right, bottom});
  if (Recorded(hdc, [=](HDC t) { Rectangle(t, left, top, right, bottom); })) {
    NoteBounds(dc, d);
    return TRUE;
  }
  // Comes after recording, since a rectangle that is empty at this scale may have an area when the
  // picture is played back larger.
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return TRUE;
  PenInfo pen = GetPen(dc);
  Brush* brush = AsBrush(dc->st.brush);
  RECT box = d;
  InflateRect(&box, (int)pen.width, (int)pen.width);
  Paint(dc, box, dc->st.rop2, [&](cairo_t* cr) {
    if (SetBrushSource(dc, cr, brush)) {
      cairo_new_path(cr);
      // Without a pen the fill is one pixel smaller, as the outline would have been.
      if (pen.null) cairo_rectangle(cr, d.left, d.top, d.right - d.left - 1, d.bottom - d.top - 1);
      else cairo_rectangle(cr, d.left + 1, d.top + 1, d.right - d.left - 2, d.bottom - d.top - 2);
      cairo_fill(cr);
    }
    if (pen.null) return;
    if (pen.thin) {
      // The corner points sit on the last pixels inside the box, one before right and bottom,
      // because those edges are exclusive.
      std::vector<POINT> pts = {{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1}, {d.left, d.bottom - 1}};
      if (IsImage(cr) || pen.style != PS_SOLID) {
        StrokePolyline(dc, cr, pen, pts, true);
        return;
      }
    }
    // Reached by wide pens, and by a thin solid pen on a vector target, where a real stroke
    // replaces the single pixels.
    cairo_new_path(cr);
    cairo_rectangle(cr, d.left + 0.5, d.top + 0.5, d.right - d.left - 1, d.bottom - d.top - 1);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    SetSource(cr, pen.color);
    cairo_stroke(cr);
  });
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  RECT d = ToDevice(dc, RECT{left, top, right, bottom});
  if (Recorded(hdc, [=](HDC t) { Ellipse(t, left, top, right, bottom); })) {
    NoteBounds(dc, d);
    return TRUE;
  }
  Shape(dc, d, [&](cairo_t* cr, double in) { EllipsePath(cr, d.left + in, d.top + in, d.right - in, d.bottom - in); });
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  RECT d = ToDevice(dc, RECT{left, top, right, bottom});
  if (Recorded(hdc, [=](HDC t) { RoundRect(t, left, top, right, bottom, width, height); })) {
    NoteBounds(dc, d);
    return TRUE;
  }
  // The corner size is a length, so it is only scaled and not offset by the origins.
  double ew = width * ScaleX(dc), eh = height * ScaleY(dc);
  Shape(dc, d, [&](cairo_t* cr, double in) {
    RoundRectPath(cr, d.left + in, d.top + in, d.right - in, d.bottom - in, ew, eh);
  });
  return TRUE;
}

// Fills a device rectangle with the brush, no raster operation.
static void FillDevRect(DC* dc, const RECT& d, Brush* brush, int rop2 = R2_COPYPEN) {
  if (IsRectEmpty(&d)) return;
  Paint(dc, d, rop2, [&](cairo_t* cr) {
    if (!SetBrushSource(dc, cr, brush)) return;
    cairo_new_path(cr);
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    cairo_fill(cr);
  });
}

static Brush* BrushArg(HBRUSH brush) {
  // (HBRUSH)(COLOR_x + 1) names a system colour.
  auto v = reinterpret_cast<UINT_PTR>(brush);
  // Small values can't be real handles here. COLOR_WINDOW is 5, so callers pass 6 and get the
  // brush for index 5.
  if (v > 0 && v <= OX_SYSCOLOR_COUNT) return AsBrush(GetSysColorBrush((int)v - 1));
  return AsBrush(brush);
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  DC* dc = AsDc(hdc);
  Brush* b = BrushArg(brush);
  if (!dc || !rc || !b) return 0;
  RECT r = *rc;
  RECT d = ToDevice(dc, r);
  if (dc->recording) {
    // The picture owns a clone, so the caller may delete the brush. This also turns a system
    // colour number into an actual brush for playback.
    void* kept = KeepForPicture(dc, CloneObject(b));
    Recorded(hdc, [r, kept](HDC t) { FillRect(t, &r, reinterpret_cast<HBRUSH>(kept)); });
    NoteBounds(dc, d);
    return 1;
  }
  // Uses the default R2_COPYPEN, so the DC's ROP2 mode has no effect on the fill.
  FillDevRect(dc, d, b);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  DC* dc = AsDc(hdc);
  Brush* b = BrushArg(brush);
  if (!dc || !rc || !b) return 0;
  RECT r = *rc;
  RECT d = ToDevice(dc, r);
  if (IsRectEmpty(&d)) return 0;
  if (dc->recording) {
    void* kept = KeepForPicture(dc, CloneObject(b));
    Recorded(hdc, [r, kept](HDC t) { FrameRect(t, &r, reinterpret_cast<HBRUSH>(kept)); });
    NoteBounds(dc, d);
    return 1;
  }
  // The frame is one device pixel thick at any mapping. Top and bottom take the full width and the
  // sides leave out those rows.
  FillDevRect(dc, RECT{d.left, d.top, d.right, d.top + 1}, b);
  FillDevRect(dc, RECT{d.left, d.bottom - 1, d.right, d.bottom}, b);
  FillDevRect(dc, RECT{d.left, d.top + 1, d.left + 1, d.bottom - 1}, b);
  FillDevRect(dc, RECT{d.right - 1, d.top + 1, d.right, d.bottom - 1}, b);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
  if (!rc) return FALSE;
  // DSTINVERT uses only the destination, so the selected brush doesn't matter. Width and height
  // are passed instead of the far corner.
  return PatBlt(hdc, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
  DC* dc = AsDc(hdc);
  if (!dc || !rc) return FALSE;
  RECT r = *rc;
  RECT d = ToDevice(dc, r);
  if (Recorded(hdc, [r](HDC t) { DrawFocusRect(t, &r); })) {
    NoteBounds(dc, d);
    return TRUE;
  }
  if (IsRectEmpty(&d)) return TRUE;
  // Every other pixel of the frame, inverted: drawn twice it is gone.
  Paint(dc, d, R2_XORPEN, [&](cairo_t* cr) {
    cairo_new_path(cr);
    for (int x = d.left; x < d.right; ++x) {
      // The parity of x + y picks the pixels, so the dots alternate on around the corners. The
      // extra tests keep a frame one pixel high or wide from adding the same pixels twice.
      if ((x + d.top) % 2 == 0) cairo_rectangle(cr, x, d.top, 1, 1);
      if ((x + d.bottom - 1) % 2 == 0 && d.bottom - 1 > d.top) cairo_rectangle(cr, x, d.bottom - 1, 1, 1);
    }
    for (int y = d.top + 1; y < d.bottom - 1; ++y) {
      if ((d.left + y) % 2 == 0) cairo_rectangle(cr, d.left, y, 1, 1);
      if ((d.right - 1 + y) % 2 == 0 && d.right - 1 > d.left) cairo_rectangle(cr, d.right - 1, y, 1, 1);
    }
    // White has all bits set, so XOR with it inverts the destination.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  });
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DC* dc = AsDc(hdc);
  if (!dc) return CLR_INVALID;
  POINT p = ToDevice(dc, x, y);
  COLORREF c = ResolveColor(color);
  // The picture stores the colour as passed in, and it is resolved again on playback.
  if (Recorded(hdc, [x, y, color](HDC t) { SetPixelV(t, x, y, color); })) {
    NoteBounds(dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
    return c;
  }
  auto clip = EffectiveClip(dc);
  // A pixel outside the clip fails with CLR_INVALID, which SetPixelV turns into FALSE.
  if (!cairo_region_contains_point(clip.get(), p.x, p.y)) return CLR_INVALID;
  Paint(dc, RECT{p.x, p.y, p.x + 1, p.y + 1}, R2_COPYPEN, [&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, p.x, p.y, 1, 1);
    SetSource(cr, c);
    cairo_fill(cr);
  });
  return c;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  DC* dc = AsDc(hdc);
  // A recording DC paints nothing, so there is no pixel to read.
  if (!dc || dc->recording) return CLR_INVALID;
  POINT p = ToDevice(dc, x, y);
  auto clip = EffectiveClip(dc);
  if (!cairo_region_contains_point(clip.get(), p.x, p.y)) return CLR_INVALID;
  cairo_surface_t* s = RasterSurface(dc);
  if (!s) return CLR_INVALID;
  // Like Paint, this reads memory directly and must add the origin itself, except for the shadow,
  // which starts at (0, 0).
  POINT org = dc->vector ? POINT{0, 0} : dc->origin;
  int sx = p.x + org.x, sy = p.y + org.y;
  if (sx < 0 || sy < 0 || sx >= cairo_image_surface_get_width(s) || sy >= cairo_image_surface_get_height(s))
    return CLR_INVALID;
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s) + sy * cairo_image_surface_get_stride(s) + sx * 4;
  // The bytes lie in the order blue, green, red on a little-endian machine.
  return RGB(d[2], d[1], d[0]);
}
