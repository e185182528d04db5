// Inside of the GDI stand-in: objects behind the handles and the DC over a
// Cairo surface. Only platform/ includes this.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/wingdi.h"

namespace win32::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, Dc, Emf, Icon };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  int selectedIn = 0;  // live DC states holding it; DeleteObject refuses while > 0
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  LOGPEN lp{};
  bool dcPen = false;  // DC_PEN: colour from the DC
};

struct Bitmap;
struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  LOGBRUSH lb{};
  bool dcBrush = false;
  std::shared_ptr<cairo_surface_t> pattern;  // BS_PATTERN
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTW lf{};
};

// Pixels are a Cairo image surface: RGB24 for device bitmaps, ARGB32 for
// 32-bit DIBs; bitsPixel is what GetObject reports.
struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  ~Bitmap() override {
    if (surface) cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface = nullptr;
  int bitsPixel = 32;
  bool dib = false;
  bool topDown = true;
};

struct Region : Object {
  Region() : Object(Kind::Region), rgn(cairo_region_create()) {}
  ~Region() override { cairo_region_destroy(rgn); }
  cairo_region_t* rgn;
};

struct Icon : Object {
  Icon() : Object(Kind::Icon) {}
  ~Icon() override {
    if (image) cairo_surface_destroy(image);
  }
  cairo_surface_t* image = nullptr;  // ARGB32, premultiplied
  int width = 0, height = 0;
  POINT hotspot{};
  bool shared = false;  // system icons: DestroyIcon leaves them alone
};

struct Emf;

enum class DcKind { Memory, Screen, Surface, Record, Print, Info };

// What SaveDC keeps.
struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF dcBrushColor = 0xFFFFFF;
  COLORREF dcPenColor = 0;
  int bkMode = OPAQUE;
  UINT textAlign = 0;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int mapMode = MM_TEXT;
  POINT winOrg{0, 0}, vpOrg{0, 0};
  SIZE winExt{1, 1}, vpExt{1, 1};
  POINT cur{0, 0};
  POINT brushOrg{0, 0};
  std::shared_ptr<cairo_region_t> clip;  // device pixels; null = no clip
  std::shared_ptr<cairo_region_t> playClip;  // the caller's clip while a picture plays
  // Playing a picture: device = play(mapped) before the surface origin.
  double playSx = 1, playSy = 1, playOx = 0, playOy = 0;
};

struct DC : Object {
  DC() : Object(Kind::Dc) {}
  ~DC() override;
  DcKind dcKind = DcKind::Memory;
  cairo_surface_t* surface = nullptr;  // target (a reference held)
  cairo_t* cr = nullptr;
  cairo_surface_t* shadow = nullptr;   // raster copy of a vector surface, for raster operations
  cairo_t* shadowCr = nullptr;
  bool vector = false;
  POINT origin{0, 0};          // surface pixel of device (0, 0)
  RECT bounds{0, 0, 0, 0};     // device pixels that may be drawn (surface, or the window's visible box)
  std::shared_ptr<cairo_region_t> baseClip;  // device pixels; the window's visible region
  double surfaceScale = 1;     // surface units per device pixel (PDF points)
  int dpiX = 96, dpiY = 96;
  int technology = DT_RASDISPLAY;
  SIZE physical{0, 0};         // printer page in device pixels
  POINT physicalOffset{0, 0};
  DcState st;
  std::vector<DcState> saved;
  Emf* recording = nullptr;    // EMF-recording DC
  RECT recordBounds{0, 0, 0, 0};
  bool recordAny = false;
  HDC attrib = nullptr;        // preview: capabilities and metrics come from here (looked up: it may go first)
  // Printing.
  bool inDoc = false, inPage = false;
  int pages = 0;
  std::string pdfPath;
};

// A recorded picture: GDI calls replayed on any DC. Copies share the body.
struct EmfBody {
  ~EmfBody();
  std::vector<std::function<void(HDC)>> records;
  std::vector<Object*> owned;  // objects the records select; registered handles
};
struct Emf : Object {
  Emf() : Object(Kind::Emf), body(std::make_shared<EmfBody>()) {}
  std::shared_ptr<EmfBody> body;
  RECT frame{0, 0, 0, 0};  // 0.01 mm
  RECT bounds{0, 0, 0, 0}; // reference pixels
  int refDpiX = 96, refDpiY = 96;
  SIZE refPixels{1920, 1080};
  std::wstring description;
};

// ---- handle table ---------------------------------------------------------------
std::recursive_mutex& Lock();
void* Register(Object* o);            // takes ownership
Object* Lookup(const void* h);
template <class T>
T* As(const void* h, Kind k) {
  Object* o = Lookup(h);
  return o && o->kind == k ? static_cast<T*>(o) : nullptr;
}
inline DC* AsDc(HDC h) { return As<DC>(h, Kind::Dc); }
// The DC that answers for `dc`'s device: its attribute DC when it has a live one.
inline DC* AttribDc(DC* dc) {
  DC* a = dc->attrib ? AsDc(dc->attrib) : nullptr;
  return a ? a : dc;
}
inline Pen* AsPen(const void* h) { return As<Pen>(h, Kind::Pen); }
inline Brush* AsBrush(const void* h) { return As<Brush>(h, Kind::Brush); }
inline Font* AsFont(const void* h) { return As<Font>(h, Kind::Font); }
inline Bitmap* AsBitmap(const void* h) { return As<Bitmap>(h, Kind::Bitmap); }
inline Region* AsRegion(const void* h) { return As<Region>(h, Kind::Region); }
void Unregister(Object* o);           // deletes

// ---- DC plumbing ----------------------------------------------------------------
// A DC over any Cairo surface (window backing images use this): device (0, 0)
// lands on surface pixel `origin`, drawing stays inside `clip` (device pixels),
// or the whole surface without one.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT* clip, int dpi);
void SetDcSurface(DC* dc, cairo_surface_t* surface, bool vector, double scale, int width, int height);
void ApplyClip(DC* dc);                     // after clip or origin changes
// Makes `to` the DC's pen, brush and font, keeping the selection counts.
void Reselect(DC* dc, HPEN pen, HBRUSH brush, HFONT font);
cairo_surface_t* RasterSurface(DC* dc);     // the surface raster operations work on
void FlushVector(DC* dc, const RECT& devRect);  // copy the shadow's rectangle onto the vector surface
std::shared_ptr<cairo_region_t> EffectiveClip(DC* dc);  // bounds, base clip and clip, device pixels

// Logical to device, rounded as GDI does.
POINT ToDevice(const DC* dc, LONG x, LONG y);
RECT ToDevice(const DC* dc, const RECT& r);  // normalised
POINT ToLogical(const DC* dc, LONG x, LONG y);
double ScaleX(const DC* dc);  // device pixels per logical unit
double ScaleY(const DC* dc);

// Runs `draw` on every target of the DC with the DC's ROP2; `devBox` bounds the
// drawing in device pixels.
void Paint(DC* dc, const RECT& devBox, int rop2, const std::function<void(cairo_t*)>& draw);
void SetSource(cairo_t* cr, COLORREF c);
COLORREF ResolveColor(COLORREF c);  // OLE system colours to RGB
COLORREF PenColor(const DC* dc, const Pen* p);
COLORREF BrushColor(const DC* dc, const Brush* b);
// Fills with the brush as a Cairo source; false for a null brush.
bool SetBrushSource(DC* dc, cairo_t* cr, const Brush* b);

// Recording: true when the call was recorded and should not draw.
bool Recorded(HDC hdc, std::function<void(HDC)> replay, const RECT* devBox = nullptr);
void NoteBounds(DC* dc, const RECT& devBox);
void* KeepForPicture(DC* recordingDc, Object* o);  // the picture owns o; returns its handle
Object* CloneObject(const Object* o);  // for recording selections

// Bitmap helpers.
Bitmap* NewBitmap(int w, int h, int bpp, bool alpha);
cairo_surface_t* DcImage(DC* dc);  // selected bitmap or raster surface; not a new reference

// Icons and fonts for other files.
void EnsureStockObjects();
cairo_scaled_font_t* ScaledFont(DC* dc);  // the selected font at the DC's mapping, unturned; a new reference
struct FontMetrics {
  int ascent, descent, height, internalLeading, externalLeading, aveCharWidth, maxCharWidth;
};
FontMetrics Metrics(DC* dc);
int TextWidth(DC* dc, const std::wstring& text);  // device pixels, integer advances
// Draws text at device (x, baseline) in the text colour; returns the advance. An
// escapement turns the run about (pivotX, pivotY), by default its start on the baseline.
int DrawTextRun(DC* dc, cairo_t* cr, int x, int baseline, const std::wstring& text, const POINT* pivot = nullptr);
std::string Utf8(const std::wstring& s);

}  // namespace win32::gdi
