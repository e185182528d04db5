// Image lists over ARGB32 images of one size.
#include "platform/win32/imagelist.h"

#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/win32/gdi_internal.h"

using namespace win32::gdi;

// Keeps images of one size in a vector owned by the list, whose handle is a pointer entered in
// Lists(). The add calls cut a bitmap strip into cells and turn a mask or key colour into alpha,
// so drawing needs nothing but the image. An icon is scaled to fill one cell. Drawing wraps a cell
// in a short-lived icon and passes it to DrawIconEx. g_mutex covers the set of handles, so calls
// that change a list must not overlap with others using it.
struct _IMAGELIST {
  int cx = 0, cy = 0;
  UINT flags = 0;
  COLORREF bk = CLR_NONE;
  std::vector<cairo_surface_t*> images;  // ARGB32, premultiplied
  ~_IMAGELIST() {
    for (auto* s : images) cairo_surface_destroy(s);
  }
};

namespace {

std::mutex g_mutex;
std::set<HIMAGELIST>& Lists() {
  static std::set<HIMAGELIST> lists;
  return lists;
}
// Compares the pointer without following it, so a handle that has left the set gives false.
bool Valid(HIMAGELIST l) {
  std::lock_guard<std::mutex> g(g_mutex);
  return l && Lists().count(l);
}

// Cuts a bitmap into images; `transparent(x, y)` says which pixels the mask removes.
template <class Fn>
int AddFrom(HIMAGELIST l, Bitmap* bm, Fn transparent) {
  int w = cairo_image_surface_get_width(bm->surface), h = cairo_image_surface_get_height(bm->surface);
  // A bitmap 70 wide with cx = 16 gives 4 images and the last 6 columns are dropped. One narrower
  // than a cell still gives one image, with the rest of the cell transparent.
  int n = std::max(1, w / l->cx);
  int first = (int)l->images.size();
  cairo_surface_flush(bm->surface);
  const unsigned char* s = cairo_image_surface_get_data(bm->surface);
  int ss = cairo_image_surface_get_stride(bm->surface);
  bool srcAlpha = cairo_image_surface_get_format(bm->surface) == CAIRO_FORMAT_ARGB32;
  bool anyAlpha = false;
  // Alpha is considered only for lists created for 32-bit colour. The scan covers the whole strip,
  // so one pixel with alpha makes every cell use the bitmap's alpha and ignore the mask.
  if (srcAlpha && (l->flags & 0xFE) == ILC_COLOR32)
    for (int y = 0; y < h && !anyAlpha; ++y)
      for (int x = 0; x < w; ++x)
        if (s[y * ss + x * 4 + 3]) {
          anyAlpha = true;
          break;
        }
  for (int i = 0; i < n; ++i) {
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l->cx, l->cy);
    cairo_surface_flush(img);
    unsigned char* d = cairo_image_surface_get_data(img);
    int ds = cairo_image_surface_get_stride(img);
    // A new image starts out transparent, so rows and columns the bitmap does not reach stay that
    // way.
    for (int y = 0; y < l->cy && y < h; ++y)
      for (int x = 0; x < l->cx; ++x) {
        // Position in the whole strip: x = 3 of cell 2 with cx = 16 is column 35.
        int sx = i * l->cx + x;
        if (sx >= w) break;
        unsigned char* o = d + y * ds + x * 4;
        const unsigned char* p = s + y * ss + sx * 4;
        if (anyAlpha) {
          std::memcpy(o, p, 4);
        } else if ((l->flags & ILC_MASK) && transparent(sx, y)) {
          std::memset(o, 0, 4);
        } else {
          std::memcpy(o, p, 3);
          // Bitmaps without alpha may hold zero here, which would make the pixel invisible.
          o[3] = 255;
        }
      }
    cairo_surface_mark_dirty(img);
    l->images.push_back(img);
  }
  // Index of the first image added; the others follow it in order.
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto* l = new _IMAGELIST;
  l->cx = cx;
  l->cy = cy;
  l->flags = flags;
  std::lock_guard<std::mutex> g(g_mutex);
  Lists().insert(l);
  return l;
}

BOOL ImageList_Destroy(HIMAGELIST l) {
  {
    std::lock_guard<std::mutex> g(g_mutex);
    // The erase decides who owns the deletion: of two calls with the same handle, only the one
    // that finds it in the set goes on to delete.
    if (!l || !Lists().erase(l)) return FALSE;
  }
  delete l;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST l) { return Valid(l) ? (int)l->images.size() : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST l, int* cx, int* cy) {
  if (!Valid(l) || !cx || !cy) return FALSE;
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

int ImageList_Add(HIMAGELIST l, HBITMAP image, HBITMAP mask) {
  Bitmap* bm = AsBitmap(image);
  if (!Valid(l) || !bm) return -1;
  Bitmap* mk = AsBitmap(mask);
  const unsigned char* m = nullptr;
  int ms = 0, mw = 0, mh = 0;
  if (mk) {
    cairo_surface_flush(mk->surface);
    m = cairo_image_surface_get_data(mk->surface);
    ms = cairo_image_surface_get_stride(mk->surface);
    mw = cairo_image_surface_get_width(mk->surface);
    mh = cairo_image_surface_get_height(mk->surface);
  }
  // The mask is a strip laid out like the image, hence the strip coordinates. Without a mask, or
  // beyond its edges, pixels are opaque.
  return AddFrom(l, bm, [&](int x, int y) { return m && x < mw && y < mh && m[y * ms + x * 4] > 127; });
}

int ImageList_AddMasked(HIMAGELIST l, HBITMAP image, COLORREF maskColor) {
  Bitmap* bm = AsBitmap(image);
  if (!Valid(l) || !bm) return -1;
  cairo_surface_flush(bm->surface);
  const unsigned char* s = cairo_image_surface_get_data(bm->surface);
  int ss = cairo_image_surface_get_stride(bm->surface);
  COLORREF key = ResolveColor(maskColor);
  return AddFrom(l, bm, [&](int x, int y) {
    const unsigned char* p = s + y * ss + x * 4;
    // Bytes are stored blue, green, red. The match is exact, so shades close to the key colour
    // stay visible.
    return RGB(p[2], p[1], p[0]) == key;
  });
}

int ImageList_ReplaceIcon(HIMAGELIST l, int index, HICON icon) {
  IconPixels px = GetIconPixels(icon);
  // An index of -1 appends; any other must name an existing image.
  if (!Valid(l) || !px.surface || index < -1 || index >= (int)l->images.size()) return -1;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l->cx, l->cy);
  cairo_t* cr = cairo_create(img);
  // Each axis is scaled to fill the cell: a 32-pixel icon in a 16-pixel list is drawn at 0.5.
  cairo_scale(cr, (double)l->cx / px.width, (double)l->cy / px.height);
  cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(px.surface), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), px.width == l->cx && px.height == l->cy ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(img);
  if (index == -1) {
    l->images.push_back(img);
    return (int)l->images.size() - 1;
  }
  cairo_surface_destroy(l->images[(size_t)index]);
  l->images[(size_t)index] = img;
  return index;
}

BOOL ImageList_Remove(HIMAGELIST l, int index) {
  if (!Valid(l) || index < -1 || index >= (int)l->images.size()) return FALSE;
  if (index == -1) {
    for (auto* s : l->images) cairo_surface_destroy(s);
    l->images.clear();
    return TRUE;
  }
  cairo_surface_destroy(l->images[(size_t)index]);
  // Later images move down by one, so indexes held for them have to be adjusted.
  l->images.erase(l->images.begin() + index);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST l, COLORREF c) {
  if (!Valid(l)) return CLR_NONE;
  COLORREF old = l->bk;
  l->bk = c;
  return old;
}
COLORREF ImageList_GetBkColor(HIMAGELIST l) { return Valid(l) ? l->bk : CLR_NONE; }

BOOL ImageList_DrawEx(HIMAGELIST l, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF,
                      UINT style) {
  if (!Valid(l) || index < 0 || index >= (int)l->images.size() || !AsDc(hdc)) return FALSE;
  // dx and dy can only crop: with cx = 16, 10 gives 10 while 40 or 0 gives 16.
  int w = dx > 0 ? std::min(dx, l->cx) : l->cx, h = dy > 0 ? std::min(dy, l->cy) : l->cy;
  // Resolved before the test below, so a list whose own colour is CLR_NONE gets no background
  // either.
  if (bk == CLR_DEFAULT) bk = l->bk;
  // A masked image over the background colour unless drawn transparently.
  if (!(style & ILD_TRANSPARENT) && bk != CLR_NONE && (l->flags & ILC_MASK)) {
    RECT r{x, y, x + w, y + h};
    HBRUSH b = CreateSolidBrush(bk);
    FillRect(hdc, &r, b);
    DeleteObject(b);
  }
  cairo_surface_t* img = l->images[(size_t)index];
  // Painting into a surface of w by h keeps the top left part. Giving DrawIconEx the whole image
  // would squeeze it into that size instead.
  cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(part);
  cairo_set_source_surface(cr, img, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  HICON icon = CreateIconFromSurface(part);
  // The icon holds its own reference, so the pixels live on until it is done with them.
  cairo_surface_destroy(part);
  BOOL ok = DrawIconEx(hdc, x, y, icon, w, h, 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
  return ok;
}

BOOL ImageList_Draw(HIMAGELIST l, int index, HDC hdc, int x, int y, UINT style) {
  return ImageList_DrawEx(l, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HICON ImageList_GetIcon(HIMAGELIST l, int index, UINT) {
  if (!Valid(l) || index < 0 || index >= (int)l->images.size()) return nullptr;
  HICON tmp = CreateIconFromSurface(l->images[(size_t)index]);
  // The temporary icon uses the list's own surface; copying it gives the caller separate pixels.
  HICON copy = CopyIcon(tmp);
  DestroyIcon(tmp);
  return copy;
}
