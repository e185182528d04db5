// Icons over ARGB32 surfaces; system and stock icons are drawn here as small
// vector images.
#include "platform/win32/icons.h"

#include <cmath>
#include <cstring>
#include <map>

#include "platform/win32/gdi_internal.h"

using namespace win32::gdi;

namespace {

// Makes icons as registered objects over cairo ARGB32 surfaces and paints them on DCs. Render
// draws the system and stock icons, the others come from bitmaps, a given surface or another icon,
// and NewIcon registers them all. Drawing goes through DrawIconEx, which scales the image into a
// device rectangle or, on a recording DC, stores a copy to be replayed. LoadIconW keeps one shared
// icon per id, which DestroyIcon leaves alone; icons that are not shared are removed by it.
enum class Glyph { Application, Error, Question, Warning, Information, Shield, Document, Folder };

// The radius leaves room for the outline: at s = 32 it is 14.4, and the one-pixel stroke reaches
// 14.9 of the 16 available. The source colour is left dark and translucent, so callers set their
// own before drawing a mark on the disc.
void Circle(cairo_t* cr, double s, double r, double g, double b) {
  cairo_arc(cr, s / 2, s / 2, s * 0.45, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, std::max(1.0, s / 32));
  cairo_stroke(cr);
}

// The marks inside the glyphs, as shapes (no fonts involved).
void Bar(cairo_t* cr, double x, double y, double w, double h) {
  cairo_rectangle(cr, x - w / 2, y, w, h);
  cairo_fill(cr);
}
void Dot(cairo_t* cr, double x, double y, double r) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
}
// top and bottom are fractions of the size z. The bar takes the upper 70% of that span and the dot
// is centred at 88% of it: with 0.32 and 0.86 at z = 100, the bar runs from 32 to 69.8 and the dot
// sits at 79.5.
void Exclamation(cairo_t* cr, double z, double top, double bottom) {
  Bar(cr, z / 2, z * top, z * 0.11, z * (bottom - top) * 0.7);
  Dot(cr, z / 2, z * (top + (bottom - top) * 0.88), z * 0.065);
}
void InfoMark(cairo_t* cr, double z) {
  Dot(cr, z / 2, z * 0.28, z * 0.07);
  Bar(cr, z / 2, z * 0.4, z * 0.12, z * 0.36);
}
void QuestionMark(cairo_t* cr, double z) {
  cairo_set_line_width(cr, z * 0.1);
  // Angles run clockwise on screen because y points down, so the arc goes from the left over the
  // top to 36 degrees below the right-hand side. The line then joins its end to the stem's foot.
  // The path must be empty here, or cairo would first draw a line from the old point to the arc.
  cairo_arc(cr, z / 2, z * 0.38, z * 0.14, M_PI, 2.2 * M_PI);
  cairo_line_to(cr, z / 2, z * 0.6);
  cairo_stroke(cr);
  Dot(cr, z / 2, z * 0.74, z * 0.065);
}

// Coordinates are fractions of the size, so a glyph keeps its proportions at any size; line widths
// that would get too thin are held at one pixel. What is not drawn stays transparent. The caller
// receives the only reference to the surface.
cairo_surface_t* Render(Glyph gl, int size) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  double z = size;
  switch (gl) {
    case Glyph::Error:
      Circle(cr, z, 0.85, 0.11, 0.14);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, z / 9);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, z * 0.33, z * 0.33);
      cairo_line_to(cr, z * 0.67, z * 0.67);
      cairo_move_to(cr, z * 0.67, z * 0.33);
      cairo_line_to(cr, z * 0.33, z * 0.67);
      cairo_stroke(cr);
      break;
    case Glyph::Warning:
      cairo_move_to(cr, z / 2, z * 0.06);
      cairo_line_to(cr, z * 0.96, z * 0.92);
      cairo_line_to(cr, z * 0.04, z * 0.92);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 1.0, 0.8, 0.1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
      cairo_set_line_width(cr, std::max(1.0, z / 32));
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      Exclamation(cr, z, 0.32, 0.86);
      break;
    case Glyph::Information:
      Circle(cr, z, 0.12, 0.42, 0.82);
      cairo_set_source_rgb(cr, 1, 1, 1);
      InfoMark(cr, z);
      break;
    case Glyph::Question:
      Circle(cr, z, 0.12, 0.42, 0.82);
      cairo_set_source_rgb(cr, 1, 1, 1);
      QuestionMark(cr, z);
      break;
    case Glyph::Shield:
      cairo_move_to(cr, z / 2, z * 0.05);
      cairo_line_to(cr, z * 0.9, z * 0.2);
      cairo_curve_to(cr, z * 0.9, z * 0.6, z * 0.7, z * 0.85, z / 2, z * 0.96);
      cairo_curve_to(cr, z * 0.3, z * 0.85, z * 0.1, z * 0.6, z * 0.1, z * 0.2);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.15, 0.35, 0.75);
      cairo_fill(cr);
      // Colours just the upper right part, from the centre line to 0.85 z, which keeps it inside
      // the shield's edge.
      cairo_rectangle(cr, z / 2, z * 0.2, z * 0.35, z * 0.3);
      cairo_set_source_rgb(cr, 1.0, 0.8, 0.1);
      cairo_fill(cr);
      break;
    case Glyph::Folder:
      cairo_rectangle(cr, z * 0.06, z * 0.25, z * 0.88, z * 0.62);
      cairo_set_source_rgb(cr, 0.95, 0.75, 0.3);
      cairo_fill(cr);
      break;
    case Glyph::Document:
      cairo_rectangle(cr, z * 0.2, z * 0.06, z * 0.6, z * 0.88);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
      cairo_set_line_width(cr, std::max(1.0, z / 32));
      cairo_stroke(cr);
      break;
    default:  // a window
      cairo_rectangle(cr, z * 0.06, z * 0.12, z * 0.88, z * 0.76);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
      cairo_set_line_width(cr, std::max(1.0, z / 32));
      cairo_stroke(cr);
      cairo_rectangle(cr, z * 0.06, z * 0.12, z * 0.88, z * 0.16);
      cairo_set_source_rgb(cr, 0.12, 0.42, 0.82);
      cairo_fill(cr);
      break;
  }
  cairo_destroy(cr);
  // Pixels are later read straight from the image data, so pending drawing has to be finished
  // first.
  cairo_surface_flush(s);
  return s;
}

// Takes over the caller's reference to s, which must be an image surface because its size is read
// here. A caller that wants to keep using s needs a reference of its own.
HICON NewIcon(cairo_surface_t* s, bool shared) {
  auto* ic = new Icon;
  ic->image = s;
  ic->width = cairo_image_surface_get_width(s);
  ic->height = cairo_image_surface_get_height(s);
  ic->shared = shared;
  return reinterpret_cast<HICON>(Register(ic));
}

Icon* AsIcon(HICON h) { return As<Icon>(h, Kind::Icon); }

// Paints an ARGB surface into a device rectangle, scaled smoothly when sizes differ.
void PaintImage(DC* dc, const RECT& d, cairo_surface_t* img) {
  int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
  Paint(dc, d, R2_COPYPEN, [&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    // The clip is set before the translation and scaling, while coordinates are still device
    // pixels.
    cairo_clip(cr);
    cairo_translate(cr, d.left, d.top);
    // Image pixels become the unit of drawing: a 32-pixel image in a 48-pixel rectangle is scaled
    // by 1.5. The two axes are independent, so the image is stretched to fill the rectangle.
    cairo_scale(cr, (double)(d.right - d.left) / iw, (double)(d.bottom - d.top) / ih);
    cairo_set_source_surface(cr, img, 0, 0);
    bool same = iw == d.right - d.left && ih == d.bottom - d.top;
    cairo_pattern_set_filter(cairo_get_source(cr), same ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Smoothing samples a little beyond the image. Repeating the edge pixels there keeps the
    // borders from fading into transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
  });
}

}  // namespace

win32::gdi::IconPixels win32::gdi::GetIconPixels(HICON icon) {
  Icon* ic = AsIcon(icon);
  if (!ic) return {nullptr, 0, 0};
  return {ic->image, ic->width, ic->height};
}

HICON win32::gdi::CreateIconFromSurface(void* surface) {
  auto* s = static_cast<cairo_surface_t*>(surface);
  // The rest of the icon code reads width, height and pixel data directly, which works on image
  // surfaces only.
  if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  // The added reference becomes the icon's, and the caller keeps its own.
  return NewIcon(cairo_surface_reference(s), false);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return nullptr;  // module icons come with the resources
  static auto* shared = new std::map<int, HICON>;  // kept for the process
  // Held from the lookup to the insertion, so two threads asking for the same id get the same
  // handle.
  std::lock_guard<std::recursive_mutex> g(Lock());
  // The IS_INTRESOURCE test above has established that the pointer value is a number and not the
  // address of a string.
  int id = (int)(ULONG_PTR)name;
  auto it = shared->find(id);
  if (it != shared->end()) return it->second;
  Glyph gl;
  switch (id) {
    // 32517 shares the picture of 32512 but is cached under its own id, so the two have different
    // handles.
    case 32512: case 32517: gl = Glyph::Application; break;
    case 32513: gl = Glyph::Error; break;
    case 32514: gl = Glyph::Question; break;
    case 32515: gl = Glyph::Warning; break;
    case 32516: gl = Glyph::Information; break;
    case 32518: gl = Glyph::Shield; break;
    default: return nullptr;
  }
  // The size is fixed at the first load of an id; later loads return the cached icon even if the
  // metric has changed.
  int size = GetSystemMetrics(SM_CXICON);
  HICON h = NewIcon(Render(gl, size), true);
  (*shared)[id] = h;
  return h;
}

HRESULT SHGetStockIconInfo(SHSTOCKICONID id, UINT flags, SHSTOCKICONINFO* out) {
  // The caller must fill in cbSize beforehand, and it has to match exactly.
  if (!out || out->cbSize != sizeof(SHSTOCKICONINFO)) return E_INVALIDARG;
  Glyph gl;
  switch (id) {
    case SIID_ERROR: gl = Glyph::Error; break;
    case SIID_WARNING: gl = Glyph::Warning; break;
    case SIID_INFO: gl = Glyph::Information; break;
    case SIID_HELP: gl = Glyph::Question; break;
    case SIID_SHIELD: gl = Glyph::Shield; break;
    case SIID_APPLICATION: gl = Glyph::Application; break;
    case SIID_FOLDER: gl = Glyph::Folder; break;
    case SIID_DOCNOASSOC: gl = Glyph::Document; break;
    default: return E_INVALIDARG;
  }
  // Written only once the id is known to be valid, so a failed call leaves the structure as it
  // was.
  out->hIcon = nullptr;
  out->iSysImageIndex = (int)id;
  out->iIcon = (int)id;
  std::wcsncpy(out->szPath, L"shell32.dll", MAX_PATH - 1);
  out->szPath[MAX_PATH - 1] = 0;
  if (flags & SHGSI_ICON) {
    int size = GetSystemMetrics((flags & SHGSI_SMALLICON) ? SM_CXSMICON : SM_CXICON);
    // A fresh, unshared icon is drawn on each call, unlike the cached ones of LoadIconW.
    out->hIcon = NewIcon(Render(gl, size), false);
  }
  return S_OK;
}

// Copies the pixels, so both bitmaps remain the caller's. The colour bitmap sets the size when
// there is one. With a mask alone the icon is opaque black wherever the mask is not white.
HICON CreateIconIndirect(PICONINFO info) {
  if (!info) return nullptr;
  Bitmap* color = AsBitmap(info->hbmColor);
  Bitmap* mask = AsBitmap(info->hbmMask);
  if (!color && !mask) return nullptr;
  Bitmap* src = color ? color : mask;
  int w = cairo_image_surface_get_width(src->surface), h = cairo_image_surface_get_height(src->surface);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  unsigned char* d = cairo_image_surface_get_data(s);
  int ds = cairo_image_surface_get_stride(s);
  bool alpha = false;
  if (color && cairo_image_surface_get_format(color->surface) == CAIRO_FORMAT_ARGB32) {
    cairo_surface_flush(color->surface);
    const unsigned char* c = cairo_image_surface_get_data(color->surface);
    int cs = cairo_image_surface_get_stride(color->surface);
    // Looks for a single nonzero alpha byte. A 32-bit bitmap whose alpha bytes are all zero would
    // give an invisible icon if copied as it is, so it is treated as having no alpha and goes
    // through the mask instead.
    for (int y = 0; y < h && !alpha; ++y)
      for (int x = 0; x < w; ++x)
        if (c[y * cs + x * 4 + 3]) {
          alpha = true;
          break;
        }
  }
  if (color) cairo_surface_flush(color->surface);
  if (mask) cairo_surface_flush(mask->surface);
  const unsigned char* c = color ? cairo_image_surface_get_data(color->surface) : nullptr;
  int cs = color ? cairo_image_surface_get_stride(color->surface) : 0;
  const unsigned char* m = mask ? cairo_image_surface_get_data(mask->surface) : nullptr;
  int ms = mask ? cairo_image_surface_get_stride(mask->surface) : 0;
  int mw = mask ? cairo_image_surface_get_width(mask->surface) : 0, mh = mask ? cairo_image_surface_get_height(mask->surface) : 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* o = d + y * ds + x * 4;
      if (c && alpha) {
        std::memcpy(o, c + y * cs + x * 4, 4);
        continue;
      }
      // Mask surfaces also use four bytes per pixel, and the first of them is enough to tell white
      // from black. Pixels outside a mask smaller than the icon count as opaque.
      bool transparent = m && x < mw && y < mh && m[y * ms + x * 4] > 127;
      if (transparent) {
        // Premultiplied pixels with zero alpha must have zero colour too, or they would add light
        // when painted.
        std::memset(o, 0, 4);
      } else {
        // Only the colour bytes are taken and alpha is forced to 255; at full alpha premultiplied
        // and plain colours are the same.
        if (c) std::memcpy(o, c + y * cs + x * 4, 3);
        else std::memset(o, 0, 3);
        o[3] = 255;
      }
    }
  // The pixels were written behind cairo's back, so it has to be told before it uses the surface
  // again.
  cairo_surface_mark_dirty(s);
  HICON icon = NewIcon(s, false);
  AsIcon(icon)->hotspot = {(LONG)info->xHotspot, (LONG)info->yHotspot};
  return icon;
}

// The copy has its own pixels and is never shared, so DestroyIcon works on it even when the source
// is a system icon.
HICON CopyIcon(HICON icon) {
  Icon* ic = AsIcon(icon);
  if (!ic) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ic->width, ic->height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_surface(cr, ic->image, 0, 0);
  // SOURCE carries colour and alpha over unchanged instead of blending them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return NewIcon(s, false);
}

BOOL GetIconInfo(HICON icon, PICONINFO out) {
  Icon* ic = AsIcon(icon);
  if (!ic || !out) return FALSE;
  Bitmap* color = NewBitmap(ic->width, ic->height, 32, true);
  Bitmap* mask = NewBitmap(ic->width, ic->height, 1, false);
  if (!color || !mask) {
    // Neither bitmap is registered yet, so plain deletes suffice, and deleting the null one does
    // nothing.
    delete color;
    delete mask;
    return FALSE;
  }
  cairo_t* cr = cairo_create(color->surface);
  cairo_set_source_surface(cr, ic->image, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  color->dib = true;
  cairo_surface_flush(ic->image);
  cairo_surface_flush(mask->surface);
  const unsigned char* s = cairo_image_surface_get_data(ic->image);
  int ss = cairo_image_surface_get_stride(ic->image);
  unsigned char* m = cairo_image_surface_get_data(mask->surface);
  int ms = cairo_image_surface_get_stride(mask->surface);
  for (int y = 0; y < ic->height; ++y)
    for (int x = 0; x < ic->width; ++x) {
      // The mask is black wherever the icon has any alpha at all, even 1 of 255, and white where
      // it has none. This is the same sense in which CreateIconIndirect reads a mask.
      uint32_t v = s[y * ss + x * 4 + 3] ? 0xFF000000u : 0xFFFFFFFFu;
      std::memcpy(m + y * ms + x * 4, &v, 4);
    }
  cairo_surface_mark_dirty(mask->surface);
  out->fIcon = TRUE;
  out->xHotspot = (DWORD)ic->hotspot.x;
  out->yHotspot = (DWORD)ic->hotspot.y;
  out->hbmColor = reinterpret_cast<HBITMAP>(Register(color));
  out->hbmMask = reinterpret_cast<HBITMAP>(Register(mask));
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  Icon* ic = AsIcon(icon);
  if (!ic) return FALSE;
  // Destroying a shared icon reports success but leaves it in place, since LoadIconW will return
  // the same handle again.
  if (!ic->shared) Unregister(ic);
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flicker, UINT flags) {
  DC* dc = AsDc(hdc);
  Icon* ic = AsIcon(icon);
  if (!dc || !ic) return FALSE;
  // A zero size means the system size with DI_DEFAULTSIZE and the icon's own size otherwise: a
  // 48-pixel icon is then drawn 48 units wide.
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : ic->width;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : ic->height;
  // The background is filled before the flags are tested, so it appears even without DI_IMAGE.
  if (flicker) {
    RECT r{x, y, x + cx, y + cy};
    FillRect(hdc, &r, flicker);
  }
  if (!(flags & DI_IMAGE)) return TRUE;
  if (dc->recording) {
    // The picture keeps a copy of the pixels and redraws them on playback.
    HICON copy = CopyIcon(icon);
    Icon* kept = AsIcon(copy);
    {
      std::lock_guard<std::recursive_mutex> g(Lock());
      // Marked shared so that DestroyIcon cannot remove the copy while a picture still needs it
      // for playback.
      kept->shared = true;
    }
    KeepForPicture(dc, kept);
    // Everything is captured by value, with the sizes already resolved, so playback does not
    // depend on the original icon. The brush is null because the background fill was issued
    // separately above.
    Recorded(hdc, [=](HDC t) { DrawIconEx(t, x, y, copy, cx, cy, 0, nullptr, DI_IMAGE); });
    NoteBounds(dc, ToDevice(dc, RECT{x, y, x + cx, y + cy}));
    return TRUE;
  }
  // Converted from logical units, so the icon's size on the device follows the DC's mapping.
  RECT d = ToDevice(dc, RECT{x, y, x + cx, y + cy});
  PaintImage(dc, d, ic->image);
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  // Zero sizes together with DI_DEFAULTSIZE draw the icon at the system size, whatever its own
  // size is.
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
