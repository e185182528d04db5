/*
 * Keeps the update regions of windows and hands out DCs that draw into one cairo image per root
 * window. Invalidation adds to a window's region through AddUpdate; NextWindowToPaint and PaintNow
 * find windows that need painting, and BeginPaint takes the region and makes it part of the DC's
 * clip. Visible computes in root coordinates which pixels a window may touch, and MakeDc shifts
 * them to the DC's own origin. Window state is used under the recursive Lock(), but messages are
 * sent after releasing it, so windows must be looked up again afterwards.
 */
#include "platform/win32/paint.h"

#include <cairo.h>

#include <map>
#include <memory>

#include "platform/win32/gdi_internal.h"
#include "platform/win32/gdisurface.h"
#include "platform/win32/monitor.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/wm_internal.h"

using namespace win32::windows;

namespace {

using RegionPtr = std::unique_ptr<cairo_region_t, decltype(&cairo_region_destroy)>;
RegionPtr Rgn(const RECT& r) {
  // cairo takes a size rather than a right and bottom edge; clamping at 0 turns an inverted RECT
  // into an empty region.
  cairo_rectangle_int_t c{r.left, r.top, std::max(0, int(r.right - r.left)), std::max(0, int(r.bottom - r.top))};
  return RegionPtr(cairo_region_create_rectangle(&c), cairo_region_destroy);
}
// cairo's region operations change their first argument in place, so stored regions are copied
// before they are moved or cut.
RegionPtr Copy(const cairo_region_t* r) { return RegionPtr(cairo_region_copy(r), cairo_region_destroy); }

RECT Offset(RECT r, POINT p) {
  OffsetRect(&r, p.x, p.y);
  return r;
}

// Where a window's top-left corner lies in its root's image.
POINT InRoot(Window& w) {
  // Subtracting the two origins makes the result independent of where the root stands; for the
  // root itself it is (0, 0).
  Window* root = Root(w);
  POINT ro = WindowOrigin(*root), wo = WindowOrigin(w);
  return POINT{wo.x - ro.x, wo.y - ro.y};
}

RECT WindowBox(Window& w) {
  POINT o = InRoot(w);
  return RECT{o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

void IntersectWindowRegion(cairo_region_t* r, Window& w) {
  if (!w.region) return;
  auto* g = win32::gdi::AsRegion(w.region);
  if (!g) return;
  // The window region is kept relative to the window's corner, so a copy is moved into root
  // coordinates before it narrows r. A window without a region leaves r as it is.
  RegionPtr wr = Copy(g->rgn);
  POINT o = InRoot(w);
  cairo_region_translate(wr.get(), o.x, o.y);
  cairo_region_intersect(r, wr.get());
}

// The pixels of the root's image a window may draw on (root coordinates).
RegionPtr Visible(Window& w, bool clientOnly, bool clipChildren) {
  POINT o = InRoot(w);
  // w.client is relative to the window's own corner, so one offset by InRoot puts it in root
  // coordinates.
  RECT area = clientOnly ? Offset(w.client, o) : WindowBox(w);
  RegionPtr r = Rgn(area);
  IntersectWindowRegion(r.get(), w);
  // Walks up to the root. At each level the result is cut by covering siblings, then limited to
  // the parent's client area and region, so a child never draws over its parent's frame.
  for (Window* cur = &w; cur->parent;) {
    Window* p = Find(cur->parent);
    if (!p) break;
    // The style of the current ancestor is tested, not just that of w: a window covering an
    // ancestor also covers w.
    if (cur->style & WS_CLIPSIBLINGS) {
      for (HWND s : p->children) {
        if (s == cur->handle) break;  // the siblings above come first
        Window* sw = Find(s);
        if (!sw || !(sw->style & WS_VISIBLE)) continue;
        // A sibling with a window region hides only the pixels inside its shape, not its whole
        // box.
        RegionPtr sr = Rgn(WindowBox(*sw));
        IntersectWindowRegion(sr.get(), *sw);
        cairo_region_subtract(r.get(), sr.get());
      }
    }
    RegionPtr pc = Rgn(Offset(p->client, InRoot(*p)));
    cairo_region_intersect(r.get(), pc.get());
    IntersectWindowRegion(r.get(), *p);
    cur = p;
  }
  if (clipChildren)
    for (HWND c : w.children) {
      Window* cw = Find(c);
      if (!cw || !(cw->style & WS_VISIBLE)) continue;
      RegionPtr cr = Rgn(WindowBox(*cw));
      IntersectWindowRegion(cr.get(), *cw);
      cairo_region_subtract(r.get(), cr.get());
    }
  return r;
}

bool ShownOnScreen(Window& w) {
  // WS_VISIBLE describes one window only, so a hidden ancestor also hides a child that has the
  // style.
  for (Window* cur = &w; cur; cur = cur->parent ? Find(cur->parent) : nullptr)
    if (!(cur->style & WS_VISIBLE)) return false;
  return true;
}

// Links each DC made by MakeDc to its window until ReleaseDC. Screen DCs are not entered, which is
// how ReleaseDC tells them apart.
std::map<HDC, HWND>& WindowDcs() {
  static auto* m = new std::map<HDC, HWND>;  // lives as long as the process
  return *m;
}

cairo_surface_t* Backing(Window& w) {
  Window* root = Root(w);
  // The image belongs to the root and is made on first use; child windows draw into their part of
  // it.
  if (!root->backing) SizeBacking(*root);
  return root->backing;
}

// A DC over the window's pixels: device (0, 0) at the window's (or client's)
// top-left, drawing inside `visible` (root coordinates).
HDC MakeDc(Window& w, bool clientOnly, RegionPtr visible) {
  cairo_surface_t* s = Backing(w);
  POINT o = InRoot(w);
  if (clientOnly) {
    o.x += w.client.left;
    o.y += w.client.top;
  }
  RECT box = clientOnly ? RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}
                        : RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
  // A hidden window still gets a valid DC, but its empty clip keeps drawing out of the shared
  // image.
  if (!ShownOnScreen(w)) visible = RegionPtr(cairo_region_create(), cairo_region_destroy);
  HDC hdc = win32::gdi::CreateSurfaceDC(s, o, &box, WindowDpi(w.handle));
  if (auto* dc = win32::gdi::AsDc(hdc)) {
    // Turns root coordinates into device coordinates: with the client corner at (8, 30), root
    // pixel (10, 40) becomes (2, 10).
    cairo_region_translate(visible.get(), -o.x, -o.y);
    // The release hands ownership of the region to baseClip, whose deleter destroys it; `visible`
    // must not be used afterwards.
    dc->baseClip = std::shared_ptr<cairo_region_t>(visible.release(), cairo_region_destroy);
    win32::gdi::ApplyClip(dc);
  }
  WindowDcs()[hdc] = w.handle;
  return hdc;
}

// Adds `r` (client coordinates of w) to the update regions of w and, where w does
// not clip them, its children.
void AddUpdate(Window& w, const cairo_region_t* r, bool erase, bool children) {
  RegionPtr part = Copy(r);
  RegionPtr client = Rgn(RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top});
  // Areas outside the client never enter the update region. When nothing is left, the erase flag
  // and the children stay untouched too.
  cairo_region_intersect(part.get(), client.get());
  if (cairo_region_is_empty(part.get())) return;
  cairo_region_union(w.update, part.get());
  if (erase) w.erase = true;
  if (!children || (w.style & WS_CLIPCHILDREN)) return;
  for (HWND c : w.children) {
    Window* cw = Find(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    RegionPtr cr = Copy(part.get());
    // A child's rect is relative to the parent's client area and its client to its own corner. For
    // a child at (10, 20) with a 1-pixel border, parent pixel (15, 25) becomes (4, 4).
    cairo_region_translate(cr.get(), -(cw->rect.left + cw->client.left), -(cw->rect.top + cw->client.top));
    RegionPtr frame = Copy(part.get());
    RegionPtr box = Rgn(cw->rect);
    cairo_region_intersect(frame.get(), box.get());
    // Tested against the whole box of the child, so damage that touches just its border still
    // repaints the frame, even when its client gets nothing.
    if (!cairo_region_is_empty(frame.get())) cw->ncDirty = true;
    AddUpdate(*cw, cr.get(), erase, true);
  }
}

// With redraw off the window is passed over, but its region and frame flag are kept for when it is
// on again.
bool NeedsPaint(Window& w) { return w.redraw && (w.ncDirty || !cairo_region_is_empty(w.update)); }

HWND FindPaint(Window& w, HWND filter, bool inFilter) {
  if (!(w.style & WS_VISIBLE)) return nullptr;
  // Once the filter window is reached, its descendants count as inside too. Windows above it are
  // searched through but not returned.
  inFilter = inFilter || !filter || w.handle == filter;
  // A parent is returned before its children, so its background is painted first.
  if (inFilter && NeedsPaint(w)) return w.handle;
  for (HWND c : w.children)
    if (Window* cw = Find(c))
      if (HWND h = FindPaint(*cw, filter, inFilter)) return h;
  return nullptr;
}

void PaintNow(HWND h, bool children) {
  bool need;
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(h);
    if (!w || !ShownOnScreen(*w)) return;
    need = NeedsPaint(*w);
    // The handler may create or destroy children, so the list is copied first and each handle is
    // looked up again in its own call.
    kids = w->children;
  }
  if (need) {
    SendMessageW(h, WM_PAINT, 0, 0);
    // WM_PAINT has run without the lock and may have destroyed the window.
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (Window* w = Find(h)) {
      // A window that paints nothing counts as painted.
      cairo_region_destroy(w->update);
      w->update = cairo_region_create();
      w->erase = w->ncDirty = false;
    }
  }
  if (children)
    for (HWND c : kids) PaintNow(c, true);
}

RegionPtr FromHrgn(HRGN h) {
  auto* g = win32::gdi::AsRegion(h);
  // A handle that is no region acts as an empty region, so callers never hold a null pointer.
  return g ? Copy(g->rgn) : RegionPtr(cairo_region_create(), cairo_region_destroy);
}

void PutHrgn(HRGN h, const cairo_region_t* r) {
  if (auto* g = win32::gdi::AsRegion(h)) {
    // Replaces the contents while the caller's handle stays valid. The cairo region is copied
    // because r remains the caller's.
    cairo_region_destroy(g->rgn);
    g->rgn = cairo_region_copy(r);
  }
}

RECT Extents(const cairo_region_t* r) {
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r, &e);
  return RECT{e.x, e.y, e.x + e.width, e.y + e.height};
}

}  // namespace

namespace win32::windows {

int WindowDpi(HWND window) {
  UINT dpi = GetDpiForWindow(window);
  // A DPI of 0 falls back to 96.
  return dpi ? int(dpi) : 96;
}

void SizeBacking(Window& w) {
  // At least 1 by 1, so a window of zero size still has an image to draw on.
  int width = std::max<int>(1, w.rect.right - w.rect.left), height = std::max<int>(1, w.rect.bottom - w.rect.top);
  if (w.backing && cairo_image_surface_get_width(w.backing) == width &&
      cairo_image_surface_get_height(w.backing) == height)
    return;
  // The new image starts white and takes the old pixels at the top-left corner: growing shows
  // white at the right and bottom, shrinking crops.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (w.backing) {
    cairo_set_source_surface(cr, w.backing, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(w.backing);
  }
  cairo_destroy(cr);
  w.backing = s;
  // Handed-out DCs keep the old image: they draw on it harmlessly until released.
}

void InvalidateAll(HWND window, bool erase, bool frame, bool children) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return;
  if (frame) w->ncDirty = true;
  RegionPtr all = Rgn(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
  // Children are left out here because the loop below visits them itself. That way each is
  // invalidated whole, even under WS_CLIPCHILDREN, where AddUpdate would stop.
  AddUpdate(*w, all.get(), erase, false);
  if (children)
    for (HWND c : w->children) InvalidateAll(c, erase, frame, true);
}

void InvalidateParentRect(HWND parent, const RECT& rect) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* p = Find(parent);
  if (!p) return;
  RegionPtr r = Rgn(rect);
  AddUpdate(*p, r.get(), true, true);
}

HWND NextWindowToPaint(DWORD thread, HWND filter) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  for (HWND t : TopLevel()) {
    Window* w = Find(t);
    // Windows of other threads are skipped, so a thread gets paint work only for its own top-level
    // windows and their children.
    if (!w || w->threadId != thread) continue;
    if (HWND h = FindPaint(*w, filter, false)) return h;
  }
  return nullptr;
}

}  // namespace win32::windows

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  // A null window invalidates every top-level window with frame and children, whatever rect and
  // erase say.
  if (!window) {
    std::vector<HWND> all;
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      all = TopLevel();
    }
    for (HWND h : all) InvalidateAll(h, true, true, true);
    return TRUE;
  }
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RegionPtr r = Rgn(rect ? *rect : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
  AddUpdate(*w, r.get(), erase != FALSE, true);
  return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  if (!region) return InvalidateRect(window, nullptr, erase);
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return FALSE;
  RegionPtr r = FromHrgn(region);
  AddUpdate(*w, r.get(), erase != FALSE, true);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return FALSE;
  if (!rect) {
    cairo_region_destroy(w->update);
    w->update = cairo_region_create();
    w->erase = false;
    return TRUE;
  }
  RegionPtr r = Rgn(*rect);
  cairo_region_subtract(w->update, r.get());
  // With nothing left to repaint, a pending background erase is dropped as well.
  if (cairo_region_is_empty(w->update)) w->erase = false;
  return TRUE;
}

BOOL ValidateRgn(HWND window, HRGN region) {
  if (!region) return ValidateRect(window, nullptr);
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return FALSE;
  RegionPtr r = FromHrgn(region);
  cairo_region_subtract(w->update, r.get());
  return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  bool doErase = false;
  RECT box;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return FALSE;
    // The box is taken before erasing, so the caller gets the area as it was on entry.
    box = Extents(w->update);
    doErase = erase && w->erase && !cairo_region_is_empty(w->update);
  }
  if (doErase) {
    HDC hdc = GetDCEx(window, nullptr, DCX_CACHE);
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      // Cleared before the message goes out, so a handler that queries the update area again does
      // not start a second erase.
      if (Window* w = Find(window)) w->erase = false;
    }
    SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    ReleaseDC(window, hdc);
  }
  if (rect) *rect = box;
  return !IsRectEmpty(&box);
}

int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  RECT box;
  // Called for its erasing; the region itself is read afterwards, so it includes changes made by
  // the WM_ERASEBKGND handler.
  GetUpdateRect(window, &box, erase);
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return ERROR;
  PutHrgn(region, w->update);
  return cairo_region_is_empty(w->update) ? NULLREGION
         : cairo_region_num_rectangles(w->update) == 1 ? SIMPLEREGION
                                                       : COMPLEXREGION;
}

BOOL UpdateWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  PaintNow(window, true);
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  if (!window) window = nullptr;
  if (window && !IsWindow(window)) return FALSE;
  if (!window) {
    std::vector<HWND> all;
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      all = TopLevel();
    }
    for (HWND h : all) RedrawWindow(h, nullptr, nullptr, flags);
    return TRUE;
  }
  // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, children are included unless the
  // window has WS_CLIPCHILDREN.
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(GetWindowLongW(window, GWL_STYLE) & WS_CLIPCHILDREN));
  if (flags & RDW_INVALIDATE) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    RegionPtr r = region ? FromHrgn(region)
                         : Rgn(rect ? *rect : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
    AddUpdate(*w, r.get(), (flags & RDW_ERASE) != 0, children);
    // AddUpdate does not go below a window with WS_CLIPCHILDREN, so here the children are reached
    // directly and invalidated whole, not just within the given area.
    if ((flags & RDW_ALLCHILDREN) && (w->style & WS_CLIPCHILDREN))
      for (HWND c : w->children) InvalidateAll(c, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, true);
    if (flags & RDW_FRAME) w->ncDirty = true;
  }
  if (flags & RDW_VALIDATE) {
    if (region) ValidateRgn(window, region);
    else ValidateRect(window, rect);
    if (flags & RDW_NOFRAME) {
      std::lock_guard<std::recursive_mutex> g(Lock());
      if (Window* w = Find(window)) w->ncDirty = false;
    }
  }
  // Painting comes last, so it sees the invalidation and validation done by this same call.
  if (flags & RDW_UPDATENOW) PaintNow(window, children);
  else if (flags & RDW_ERASENOW) GetUpdateRect(window, nullptr, TRUE);
  return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  bool frame, erase;
  RegionPtr update(nullptr, cairo_region_destroy);
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return nullptr;
    frame = w->ncDirty;
    w->ncDirty = false;
    erase = w->erase;
    w->erase = false;
    // The region moves into this call and the window gets an empty one before any message is sent.
    // Areas invalidated while painting therefore collect for the next WM_PAINT instead of being
    // lost.
    update = RegionPtr(w->update, cairo_region_destroy);
    w->update = cairo_region_create();
  }
  // Pairs with ShowCaret in EndPaint; without that call the caret would stay hidden.
  HideCaret(window);
  // A wParam of 1 asks for the whole frame rather than the part inside a region.
  if (frame) SendMessageW(window, WM_NCPAINT, 1, 0);
  HDC hdc;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return nullptr;
    RegionPtr vis = Visible(*w, true, (w->style & WS_CLIPCHILDREN) != 0);
    RegionPtr up = Copy(update.get());
    POINT o = InRoot(*w);
    // The update region is in client coordinates and vis in root coordinates; they must agree
    // before they are intersected.
    cairo_region_translate(up.get(), o.x + w->client.left, o.y + w->client.top);
    cairo_region_intersect(vis.get(), up.get());
    hdc = MakeDc(*w, true, std::move(vis));
  }
  paint->hdc = hdc;
  // The bounding box of the whole update region in client coordinates. It can be larger than the
  // clip, which also leaves out covered pixels.
  paint->rcPaint = Extents(update.get());
  paint->fErase = FALSE;
  // A zero answer means that the handler did not erase, so fErase tells the painter to do it.
  if (erase) paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  ReleaseDC(window, paint->hdc);
  ShowCaret(window);
  return TRUE;
}

HDC GetDCEx(HWND window, HRGN clip, DWORD flags) {
  if (!window) return CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w) return nullptr;
  bool whole = (flags & DCX_WINDOW) != 0;
  bool clipChildren = (flags & DCX_CLIPCHILDREN) || (w->style & WS_CLIPCHILDREN);
  // The window's own style can force child clipping even when the flags do not ask for it.
  RegionPtr vis = Visible(*w, !whole, clipChildren);
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    RegionPtr c = FromHrgn(clip);
    POINT o = InRoot(*w);
    if (!whole) {
      o.x += w->client.left;
      o.y += w->client.top;
    }
    cairo_region_translate(c.get(), o.x, o.y);
    if (flags & DCX_INTERSECTRGN) cairo_region_intersect(vis.get(), c.get());
    else cairo_region_subtract(vis.get(), c.get());
  }
  return MakeDc(*w, !whole, std::move(vis));
}

HDC GetDC(HWND window) { return GetDCEx(window, nullptr, DCX_CACHE); }
HDC GetWindowDC(HWND window) { return GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE); }

// The window argument is ignored, since the DC alone identifies the entry. Returns 1 when a DC was
// deleted and 0 for an unknown handle.
int ReleaseDC(HWND, HDC hdc) {
  auto& m = WindowDcs();
  auto it = m.find(hdc);
  if (it == m.end()) {
    // The screen DC of GetDC(null).
    if (win32::gdi::AsDc(hdc)) {
      DeleteDC(hdc);
      return 1;
    }
    return 0;
  }
  m.erase(it);
  DeleteDC(hdc);
  return 1;
}

HWND WindowFromDC(HDC hdc) {
  auto& m = WindowDcs();
  auto it = m.find(hdc);
  return it == m.end() ? nullptr : it->second;
}

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags) {
  std::vector<HWND> movedChildren;
  RegionPtr uncovered(cairo_region_create(), cairo_region_destroy);
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return ERROR;
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT area = client, cl = client;
    if (scroll) IntersectRect(&area, scroll, &client);
    if (clip) IntersectRect(&cl, clip, &client);
    RegionPtr src = Rgn(area);
    RegionPtr clipR = Rgn(cl);
    // Only pixels inside both the scrolled area and the clip move, and the destination is clipped
    // again. In a client 100 wide with dx = 10, src covers x 0 to 100, dst 10 to 100, and 0 to 10
    // is uncovered.
    cairo_region_intersect(src.get(), clipR.get());
    RegionPtr dst = Copy(src.get());
    cairo_region_translate(dst.get(), dx, dy);
    cairo_region_intersect(dst.get(), clipR.get());
    // The pixels: what is shown of the source moves onto the destination.
    if (ShownOnScreen(*w)) {
      cairo_surface_t* s = Backing(*w);
      POINT o = InRoot(*w);
      o.x += w->client.left;
      o.y += w->client.top;
      // Children are not cut out, so their pixels move along with the parent's.
      RegionPtr vis = Visible(*w, true, false);
      cairo_region_translate(vis.get(), -o.x, -o.y);
      RegionPtr target = Copy(dst.get());
      cairo_region_intersect(target.get(), vis.get());
      // Source and destination overlap in the same image, so the pixels are read from a copy;
      // otherwise some could be overwritten before they were read.
      cairo_surface_t* copy = cairo_surface_create_similar_image(s, CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(s),
                                                                 cairo_image_surface_get_height(s));
      cairo_t* c0 = cairo_create(copy);
      cairo_set_source_surface(c0, s, 0, 0);
      cairo_paint(c0);
      cairo_destroy(c0);
      cairo_t* cr = cairo_create(s);
      for (int i = 0; i < cairo_region_num_rectangles(target.get()); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(target.get(), i, &r);
        cairo_rectangle(cr, r.x + o.x, r.y + o.y, r.width, r.height);
      }
      cairo_clip(cr);
      // Shifting the copy by (dx, dy) makes the pixel at (x, y) come from (x - dx, y - dy).
      cairo_set_source_surface(cr, copy, dx, dy);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(copy);
      cairo_surface_mark_dirty(s);
    }
    // What was to be repainted moves with the pixels.
    RegionPtr pending = Copy(w->update);
    cairo_region_intersect(pending.get(), src.get());
    // Removed from the old place before the moved part is added; otherwise pixels that have
    // already gone would be repainted there too.
    cairo_region_subtract(w->update, src.get());
    cairo_region_translate(pending.get(), dx, dy);
    cairo_region_intersect(pending.get(), clipR.get());
    cairo_region_union(w->update, pending.get());
    // Uncovered: the scrolled area inside the clip that no moved pixel reached.
    cairo_region_union(uncovered.get(), src.get());
    cairo_region_subtract(uncovered.get(), dst.get());
    if (flags & SW_SCROLLCHILDREN)
      for (HWND c : w->children) {
        Window* cw = Find(c);
        if (!cw) continue;
        // With a scroll rectangle only children that touch the scrolled area move; without one all
        // of them do.
        if (scroll) {
          RECT in;
          if (!IntersectRect(&in, &cw->rect, &area)) continue;
        }
        movedChildren.push_back(c);
      }
    if (flags & SW_INVALIDATE) AddUpdate(*w, uncovered.get(), (flags & SW_ERASE) != 0, true);
  }
  for (HWND c : movedChildren) {
    RECT r;
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      r = Find(c)->rect;
    }
    // Done without the lock because moving a window can send messages. SWP_NOREDRAW suits a move
    // whose pixels were already shifted in the parent's image.
    SetWindowPos(c, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  // The uncovered area is reported whether or not SW_INVALIDATE added it to the update region.
  if (update) PutHrgn(update, uncovered.get());
  if (updateRect) *updateRect = Extents(uncovered.get());
  return cairo_region_is_empty(uncovered.get()) ? NULLREGION
         : cairo_region_num_rectangles(uncovered.get()) == 1 ? SIMPLEREGION
                                                              : COMPLEXREGION;
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
  // Children move only when the whole client area scrolls; a partial scroll leaves them in place.
  return ScrollWindowEx(window, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  HRGN old = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return 0;
    old = w->region;
    // The window keeps the handle itself, not a copy, so the caller must no longer delete it. A
    // null region removes the shape.
    w->region = region;
  }
  // Setting the same handle again must not delete the region still in use.
  if (old && old != region) DeleteObject(old);
  if (redraw) InvalidateAll(window, true, true, true);
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(window);
  if (!w || !w->region || !region) return ERROR;
  // The caller gets a copy in its own region and cannot change the window's shape through it.
  return CombineRgn(region, w->region, nullptr, RGN_COPY);
}

BOOL PrintWindow(HWND window, HDC hdc, UINT flags) {
  if (!IsWindow(window)) return FALSE;
  UINT prf = PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | ((flags & PW_CLIENTONLY) ? 0 : PRF_NONCLIENT);
  SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(hdc), prf);
  return TRUE;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

namespace win32::testhooks {

namespace {
// The window's pixels (frame included) as a new image surface.
cairo_surface_t* Capture(HWND window) {
  HWND root;
  bool shown;
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    if (!w) return nullptr;
    root = Root(*w)->handle;
    shown = ShownOnScreen(*w);
  }
  RECT wr;
  GetWindowRect(window, &wr);
  int width = std::max<int>(1, wr.right - wr.left), height = std::max<int>(1, wr.bottom - wr.top);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (shown) {
    // Painting starts at the root so that pending updates of ancestors and siblings reach the
    // shared image before it is copied.
    UpdateWindow(root);
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = Find(window);
    // Painting ran without the lock and may have destroyed the window; the image is then returned
    // with nothing drawn on it.
    if (!w) return out;
    cairo_surface_t* s = Backing(*w);
    POINT o = InRoot(*w);
    cairo_t* cr = cairo_create(out);
    // The negative offset brings the window's corner to (0, 0) of the new image, which cuts off
    // everything outside the window.
    cairo_set_source_surface(cr, s, -o.x, -o.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
  }
  // A hidden window draws itself through WM_PRINT onto a bitmap.
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mem, width, height);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, width, height};
  // Parts that the window does not draw come out white.
  FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  // A bitmap has to be selected out of its DC before it can be deleted.
  SelectObject(mem, old);
  if (auto* b = win32::gdi::AsBitmap(bmp)) {
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, b->surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  DeleteObject(bmp);
  DeleteDC(mem);
  return out;
}
}  // namespace

bool WriteWindowPng(HWND window, const char* path) {
  cairo_surface_t* s = Capture(window);
  if (!s) return false;
  // The surface from Capture belongs to the caller, so it is destroyed below whether or not the
  // write succeeds.
  bool ok = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

COLORREF WindowPixel(HWND window, int x, int y) {
  RECT wr, cr;
  if (!GetWindowRect(window, &wr) || !GetClientRect(window, &cr)) return CLR_INVALID;
  POINT p{x, y};
  ClientToScreen(window, &p);
  // The captured image includes the frame. With the client corner 8 right of and 30 below the
  // window's, client point (2, 3) is image pixel (10, 33).
  int px = p.x - wr.left, py = p.y - wr.top;
  if (x < 0 || y < 0 || x >= cr.right || y >= cr.bottom) return CLR_INVALID;
  cairo_surface_t* s = Capture(window);
  if (!s) return CLR_INVALID;
  // cairo may hold back drawing, so it is flushed before the pixel memory is read directly.
  cairo_surface_flush(s);
  COLORREF c = CLR_INVALID;
  if (px >= 0 && py >= 0 && px < cairo_image_surface_get_width(s) && py < cairo_image_surface_get_height(s)) {
    // The stride is in bytes and may include padding, so it is applied to the byte pointer before
    // the cast.
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s));
    uint32_t v = row[px];
    // The image keeps red in bits 16 to 23, a COLORREF in the lowest byte: 0x00FF8000 becomes
    // RGB(255, 128, 0), which is 0x000080FF.
    c = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  cairo_surface_destroy(s);
  return c;
}

}  // namespace win32::testhooks
