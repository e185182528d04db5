// GDI objects: the handle table, stock objects, pens, brushes, fonts, bitmaps,
// SelectObject, DeleteObject, GetObject.
#include <cstring>
#include <unordered_set>

#include "platform/win32/gdi_internal.h"

namespace win32::gdi {

// Keeps the set of live GDI objects and creates, converts, queries and deletes the ones that are
// not DCs. A handle is the address of its Object: the Create functions fill one in and pass it to
// Register, and later calls turn the handle back through Lookup, which knows only registered
// addresses. Bitmap pixels live in Cairo image surfaces, so the DIB functions translate between
// caller rows and four-byte Cairo pixels. The table and the stock array share this one mutex; it
// is recursive because EnsureStockObjects holds it while calling Register.
std::recursive_mutex& Lock() {
  static std::recursive_mutex m;
  return m;
}

namespace {
// Never destroyed: objects still alive at exit (stock objects, shared icons) stay reachable.
std::unordered_set<const void*>& Live() {
  static auto* live = new std::unordered_set<const void*>;
  return *live;
}
// Indexed by the stock object constants. Slot 9 holds the default bitmap, which GetStockObject
// will not hand out. The slots stay null until EnsureStockObjects runs.
Object* g_stock[20] = {};
}  // namespace

// The object must come from new, since Unregister ends its life with delete. The returned pointer
// is the Object base address, which is what Lookup casts back to.
void* Register(Object* o) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Live().insert(o);
  return o;
}

// The address is only compared with the set, not dereferenced, so a deleted or foreign handle
// gives null instead of a read through a stale pointer. The lock covers the search alone; the
// result stays valid only until the object is unregistered.
Object* Lookup(const void* h) {
  if (!h) return nullptr;
  std::lock_guard<std::recursive_mutex> g(Lock());
  return Live().count(h) ? static_cast<Object*>(const_cast<void*>(h)) : nullptr;
}

// The address leaves the table before the memory is freed, so no lookup can return an object that
// is being destroyed. The delete runs after the lock is released, and the virtual destructor frees
// the Cairo data of the derived type.
void Unregister(Object* o) {
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Live().erase(o);
  }
  delete o;
}

// A set top bit marks an OLE system colour, which is translated to RGB. Otherwise the top byte is
// dropped and the colour kept: 0x02112233 becomes 0x00112233.
COLORREF ResolveColor(COLORREF c) {
  if (c & 0x80000000u) {
    COLORREF out = 0;
    OleTranslateColor(c, nullptr, &out);
    return out;
  }
  return c & 0x00FFFFFFu;
}

// Returns an unregistered bitmap, or null when the size is refused or Cairo fails, so callers must
// check before registering it. 32768 x 8192 is exactly 1 << 28 pixels and passes; one more row is
// refused. Zero or negative sides become 1. The bpp argument is only recorded for reporting, as
// the surface uses four bytes per pixel at every depth.
Bitmap* NewBitmap(int w, int h, int bpp, bool alpha) {
  // Larger than any page or window: refused rather than allocated.
  if (w > 0x8000 || h > 0x8000 || (long long)w * h > (1LL << 28)) return nullptr;
  auto* b = new Bitmap;
  b->surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w > 0 ? w : 1,
                                          h > 0 ? h : 1);
  if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) {
    // The destructor also releases the failed surface. Plain delete is right because the bitmap
    // was never registered.
    delete b;
    return nullptr;
  }
  // New bitmaps are black, as GDI's are.
  cairo_t* cr = cairo_create(b->surface);
  // SOURCE replaces the pixels, alpha included. Under Cairo's default OVER, painting with alpha 0
  // would change nothing.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, alpha ? 0 : 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(b->surface);
  b->bitsPixel = bpp;
  return b;
}

// The MakeStock helpers leave their objects unregistered and unmarked; the loop at the end of
// EnsureStockObjects does both for the whole array.
static Object* MakeStockPen(UINT style, COLORREF c, bool dc = false) {
  auto* p = new Pen;
  p->lp = {style, {0, 0}, c};
  p->dcPen = dc;
  return p;
}
static Object* MakeStockBrush(UINT style, COLORREF c, bool dc = false) {
  auto* b = new Brush;
  b->lb = {style, c, 0};
  b->dcBrush = dc;
  return b;
}
// In a LOGFONT a positive height is the cell height and a negative one the character height, so
// -11 for DEFAULT_GUI_FONT asks for 11-unit characters without the internal leading.
static Object* MakeStockFont(const wchar_t* face, LONG height, LONG weight) {
  auto* f = new Font;
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

void EnsureStockObjects() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  // Slot 0 is WHITE_BRUSH, the first one filled, so it serves as the "already built" mark. The
  // lock is held until the end, so another thread cannot see the mark while later slots are still
  // empty.
  if (g_stock[0]) return;
  g_stock[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
  g_stock[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
  g_stock[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
  g_stock[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
  g_stock[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
  g_stock[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
  g_stock[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
  g_stock[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
  g_stock[NULL_PEN] = MakeStockPen(PS_NULL, 0);
  g_stock[OEM_FIXED_FONT] = MakeStockFont(L"Courier New", 12, FW_NORMAL);
  g_stock[ANSI_FIXED_FONT] = MakeStockFont(L"Courier New", 13, FW_NORMAL);
  g_stock[ANSI_VAR_FONT] = MakeStockFont(L"MS Sans Serif", 13, FW_NORMAL);
  g_stock[SYSTEM_FONT] = MakeStockFont(L"System", 16, FW_BOLD);
  g_stock[DEVICE_DEFAULT_FONT] = MakeStockFont(L"System", 16, FW_BOLD);
  g_stock[DEFAULT_PALETTE] = new Object(Kind::Palette);
  g_stock[SYSTEM_FIXED_FONT] = MakeStockFont(L"Courier New", 15, FW_NORMAL);
  g_stock[DEFAULT_GUI_FONT] = MakeStockFont(L"MS Shell Dlg", -11, FW_NORMAL);
  g_stock[DC_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255), true);
  g_stock[DC_PEN] = MakeStockPen(PS_SOLID, 0, true);
  // The 1 x 1 monochrome bitmap a new memory DC holds.
  Bitmap* mono = NewBitmap(1, 1, 1, false);
  // NewBitmap leaves its pixels black, so the single pixel is repainted white here.
  cairo_t* cr = cairo_create(mono->surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  g_stock[9] = mono;
  // Each of the 20 slots must be filled by now, because the loop dereferences them without a test.
  // Marking an object as stock is what makes DeleteObject leave it alone.
  for (Object* o : g_stock) {
    o->stock = true;
    Register(o);
  }
}

// The only way to reach slot 9 from outside, since GetStockObject answers null for it.
HBITMAP StockBitmap() {
  EnsureStockObjects();
  return reinterpret_cast<HBITMAP>(g_stock[9]);
}

// A DC_PEN has no colour of its own: it follows the DC's current pen colour, so the same pen can
// draw differently on two DCs. BrushColor does the same for DC_BRUSH.
COLORREF PenColor(const DC* dc, const Pen* p) {
  return p->dcPen ? dc->st.dcPenColor : ResolveColor(p->lp.lopnColor);
}
COLORREF BrushColor(const DC* dc, const Brush* b) {
  return b->dcBrush ? dc->st.dcBrushColor : ResolveColor(b->lb.lbColor);
}

void SetSource(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Only sets the source; the caller does the filling and should skip it on false. A pattern-style
// brush without a surface falls through to the solid colour at the end.
bool SetBrushSource(DC* dc, cairo_t* cr, const Brush* b) {
  if (!b || b->lb.lbStyle == BS_NULL) return false;
  if (b->lb.lbStyle == BS_PATTERN && b->pattern) {
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(b->pattern.get());
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // A Cairo pattern matrix maps drawing coordinates to pattern coordinates, hence the minus
    // signs. With a brush origin of (3, 0), x = 3 maps to tile column 0, so the tile starts at the
    // origin.
    cairo_matrix_init_translate(&m, -dc->st.brushOrg.x, -dc->st.brushOrg.y);
    cairo_pattern_set_matrix(pat, &m);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
    return true;
  }
  if (b->lb.lbStyle == BS_HATCHED) {
    // An 8 x 8 hatch tile: lines in the brush colour over the background colour
    // (or nothing, when the background mode is transparent).
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    COLORREF fg = BrushColor(dc, b), bg = dc->st.bkColor;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool on = false;
        // Row 0 is the top of the tile, so x == y runs down to the right and x == 7 - y runs up to
        // the right. The default draws both diagonals, which covers the diagonal cross and any
        // unknown value.
        switch (b->lb.lbHatch) {
          case HS_HORIZONTAL: on = y == 0; break;
          case HS_VERTICAL: on = x == 0; break;
          case HS_FDIAGONAL: on = x == y; break;
          case HS_BDIAGONAL: on = x == 7 - y; break;
          case HS_CROSS: on = x == 0 || y == 0; break;
          default: on = x == y || x == 7 - y; break;
        }
        // ARGB32 is premultiplied, but the pixels here are either fully opaque or all zero, so the
        // colour bytes need no scaling. A zero pixel leaves the gaps between the lines
        // see-through.
        uint32_t px = 0;
        if (on)
          px = 0xFF000000u | (GetRValue(fg) << 16) | (GetGValue(fg) << 8) | GetBValue(fg);
        else if (dc->st.bkMode == OPAQUE)
          px = 0xFF000000u | (GetRValue(bg) << 16) | (GetGValue(bg) << 8) | GetBValue(bg);
        std::memcpy(data + y * stride + x * 4, &px, 4);
      }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pat);
    // The context holds its own reference to the pattern, and the pattern one to the tile, so both
    // local references can go now.
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(tile);
    return true;
  }
  SetSource(cr, BrushColor(dc, b));
  return true;
}

// Returns an unregistered copy that the caller must own, or null for kinds it cannot copy. Pens,
// brushes and fonts use the copy constructor; a cloned pattern brush shares the pattern surface
// through its shared_ptr.
Object* CloneObject(const Object* o) {
  switch (o->kind) {
    case Kind::Pen: return new Pen(*static_cast<const Pen*>(o));
    case Kind::Brush: return new Brush(*static_cast<const Brush*>(o));
    case Kind::Font: return new Font(*static_cast<const Font*>(o));
    case Kind::Region: {
      // Region and Bitmap hold raw Cairo pointers that their destructors release, so a member-wise
      // copy would release the same data twice. The union with a new, empty region yields an
      // independent copy.
      auto* r = new Region;
      cairo_region_union(r->rgn, static_cast<const Region*>(o)->rgn);
      return r;
    }
    case Kind::Bitmap: {
      auto* src = static_cast<const Bitmap*>(o);
      auto* b = new Bitmap;
      int w = cairo_image_surface_get_width(src->surface), h = cairo_image_surface_get_height(src->surface);
      b->surface = cairo_image_surface_create(cairo_image_surface_get_format(src->surface), w, h);
      cairo_t* cr = cairo_create(b->surface);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, src->surface, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
      b->bitsPixel = src->bitsPixel;
      b->dib = src->dib;
      return b;
    }
    default: return nullptr;
  }
}

}  // namespace win32::gdi

using namespace win32::gdi;

// An index outside 0 to 19 gives null, as does 9. Stock objects are shared, so repeated calls
// return the same handle.
HGDIOBJ GetStockObject(int index) {
  EnsureStockObjects();
  if (index < 0 || index >= 20 || index == 9) return nullptr;
  return g_stock[index];
}

DWORD GetObjectType(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Palette: return OBJ_PAL;
    case Kind::Emf: return OBJ_ENHMETAFILE;
    // Screen, surface, printer and information DCs all report OBJ_DC; only memory and recording
    // DCs have types of their own.
    case Kind::Dc: {
      auto* dc = static_cast<DC*>(o);
      if (dc->dcKind == DcKind::Memory) return OBJ_MEMDC;
      if (dc->dcKind == DcKind::Record) return OBJ_ENHMETADC;
      return OBJ_DC;
    }
    default: return 0;
  }
}

// A pen of PS_DASH and width 3 becomes PS_SOLID with its other style bits kept, while widths 0 and
// 1 stay dashed. The range test relies on the dash styles having consecutive values. A negative
// width is stored as 0.
HPEN CreatePen(int style, int width, COLORREF color) {
  auto* p = new Pen;
  int s = style & PS_STYLE_MASK;
  // Dashed and dotted styles exist only for thin pens; wider ones are solid.
  if (width > 1 && s >= PS_DASH && s <= PS_DASHDOTDOT) style = (style & ~PS_STYLE_MASK) | PS_SOLID;
  p->lp = {(UINT)style, {width < 0 ? 0 : width, 0}, color};
  return reinterpret_cast<HPEN>(Register(p));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  return CreatePen((int)lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = new Brush;
  b->lb = {BS_SOLID, color, 0};
  return reinterpret_cast<HBRUSH>(Register(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  auto* b = new Brush;
  b->lb = {BS_HATCHED, color, (ULONG_PTR)hatch};
  return reinterpret_cast<HBRUSH>(Register(b));
}

// The brush takes a snapshot of the pixels, so the caller may redraw or delete the bitmap
// afterwards.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  Bitmap* bm = AsBitmap(bitmap);
  if (!bm) return nullptr;
  auto* b = new Brush;
  b->lb = {BS_PATTERN, 0, 0};
  Bitmap* copy = static_cast<Bitmap*>(CloneObject(bm));
  // The extra reference keeps the surface alive when the temporary Bitmap and its destructor go.
  // The shared_ptr then owns that reference.
  cairo_surface_t* s = cairo_surface_reference(copy->surface);
  delete copy;
  b->pattern = std::shared_ptr<cairo_surface_t>(s, cairo_surface_destroy);
  return reinterpret_cast<HBRUSH>(Register(b));
}

// For a pattern brush, lbHatch carries the bitmap handle. BS_NULL returns the shared stock brush,
// for which a later DeleteObject succeeds without doing anything. Styles not listed become solid.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  if (lb->lbStyle == BS_NULL) return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  if (lb->lbStyle == BS_HATCHED) return CreateHatchBrush((int)lb->lbHatch, lb->lbColor);
  if (lb->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
  return CreateSolidBrush(lb->lbColor);
}

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  auto* f = new Font;
  f->lf = *lf;
  // The caller's array may be filled to its last character, so the end is forced to zero before
  // the name is read as a string.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(Register(f));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = (BYTE)italic;
  lf.lfUnderline = (BYTE)underline;
  lf.lfStrikeOut = (BYTE)strikeOut;
  lf.lfCharSet = (BYTE)charSet;
  lf.lfOutPrecision = (BYTE)outPrecision;
  lf.lfClipPrecision = (BYTE)clipPrecision;
  lf.lfQuality = (BYTE)quality;
  lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
  // lf starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated even when cut. A null face leaves it empty.
  if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1) return nullptr;
  Bitmap* b = NewBitmap(width, height, (int)bitsPerPixel, false);
  if (!b) return nullptr;
  if (bits) {
    // Rows are WORD-aligned, top-down, as for device-dependent bitmaps.
    cairo_surface_flush(b->surface);
    unsigned char* data = cairo_image_surface_get_data(b->surface);
    int stride = cairo_image_surface_get_stride(b->surface);
    const auto* src = static_cast<const BYTE*>(bits);
    // Rounds each row up to whole 16-bit words: 10 pixels at 1 bit take 2 bytes, 17 take 4, and 3
    // pixels at 24 bits take 10 bytes rather than 9.
    int srcStride = ((width * (int)bitsPerPixel + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const BYTE* row = src + y * srcStride;
        uint32_t px = 0xFF000000u;
        // The highest bit of a byte is the leftmost pixel, and a set bit is white. Deeper source
        // pixels are stored blue, green, red.
        if (bitsPerPixel == 1) {
          px |= (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
        } else if (bitsPerPixel == 24) {
          px |= row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
        } else if (bitsPerPixel == 32) {
          px |= row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16);
        }
        std::memcpy(data + y * stride + x * 4, &px, 4);
      }
    cairo_surface_mark_dirty(b->surface);
  }
  return reinterpret_cast<HBITMAP>(Register(b));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DC* dc = AsDc(hdc);
  if (!dc || width < 0 || height < 0) return nullptr;
  // An empty size still gives a usable handle, to a 1 x 1 monochrome bitmap.
  if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
  // A memory DC still holding its 1 x 1 default bitmap gives monochrome bitmaps.
  Bitmap* cur = AsBitmap(dc->st.bitmap);
  int bpp = dc->dcKind == DcKind::Memory && cur && cur->bitsPixel == 1 ? 1 : 32;
  Bitmap* b = NewBitmap(width, height, bpp, false);
  return b ? reinterpret_cast<HBITMAP>(Register(b)) : nullptr;
}

// Copies DIB rows into a surface; false on a format we don't read.
static bool ReadDib(Bitmap* b, const BITMAPINFO* bmi, const void* bits, UINT start, UINT lines) {
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  int w = h.biWidth, ht = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  bool bottomUp = h.biHeight > 0;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  // DIB rows are padded to four bytes: 5 pixels at 24 bits need 15 bytes and take (120 + 31) / 32
  // * 4 = 16.
  int srcStride = ((w * bpp + 31) / 32) * 4;
  const RGBQUAD* pal = bmi->bmiColors;
  bool alpha = cairo_image_surface_get_format(b->surface) == CAIRO_FORMAT_ARGB32;
  cairo_surface_flush(b->surface);
  unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  const auto* src = static_cast<const BYTE*>(bits);
  for (UINT i = 0; i < lines; ++i) {
    int row = (int)(start + i);  // scan line counted from the bottom for bottom-up DIBs
    int y = bottomUp ? ht - 1 - row : row;
    if (y < 0 || y >= ht) continue;
    const BYTE* s = src + (size_t)i * srcStride;
    for (int x = 0; x < w; ++x) {
      uint32_t px;
      // Used for depths up to 8 bits. The colour table must have an entry for each index the
      // pixels use.
      auto fromPal = [&](int idx) {
        const RGBQUAD& q = pal[idx];
        return 0xFF000000u | (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
      };
      // Packed pixels start at the high end of the byte: at 4 bits, even x reads the upper half
      // and odd x the lower.
      if (bpp == 1) px = fromPal((s[x / 8] >> (7 - x % 8)) & 1);
      else if (bpp == 4) px = fromPal((s[x / 2] >> (x % 2 ? 0 : 4)) & 15);
      else if (bpp == 8) px = fromPal(s[x]);
      else if (bpp == 24) px = 0xFF000000u | s[x * 3] | (s[x * 3 + 1] << 8) | (s[x * 3 + 2] << 16);
      else {
        // The fourth byte counts only when the target surface has alpha; otherwise the pixel is
        // made opaque.
        BYTE a = alpha ? s[x * 4 + 3] : 255;
        // Stored premultiplied, as Cairo wants; 32-bit DIBs carry premultiplied alpha.
        px = ((uint32_t)a << 24) | (s[x * 4 + 2] << 16) | (s[x * 4 + 1] << 8) | s[x * 4];
      }
      std::memcpy(data + y * stride + x * 4, &px, 4);
    }
  }
  cairo_surface_mark_dirty(b->surface);
  return true;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT, void** bits, HANDLE, DWORD) {
  // Cleared first, so the caller sees null after any failure below.
  if (bits) *bits = nullptr;
  if (!bmi || bmi->bmiHeader.biWidth <= 0 || bmi->bmiHeader.biHeight == 0) return nullptr;
  int w = bmi->bmiHeader.biWidth, h = bmi->bmiHeader.biHeight < 0 ? -bmi->bmiHeader.biHeight : bmi->bmiHeader.biHeight;
  // Cairo spends four bytes on a pixel even without alpha, so a 24-bit section is accepted only
  // when the caller passes no place for a bit pointer.
  int bpp = bmi->bmiHeader.biBitCount;
  // The bit pointer is the surface itself, so only 32-bit pixels can be shared.
  if (bpp != 32 && (bpp != 24 || bits)) return nullptr;
  Bitmap* b = NewBitmap(w, h, bpp, bpp == 32);
  if (!b) return nullptr;
  b->dib = true;
  b->topDown = bmi->bmiHeader.biHeight < 0;
  // The pixels are shared with the caller: for a top-down 32-bit DIB the stride
  // and layout equal Cairo's (BGRA, premultiplied).
  if (bits) {
    // Cairo wants pending drawing finished before its memory is accessed directly. The pointer
    // belongs to the bitmap and dies with it, so the caller must not free it or use it after
    // DeleteObject.
    cairo_surface_flush(b->surface);
    *bits = cairo_image_surface_get_data(b->surface);
  }
  return reinterpret_cast<HBITMAP>(Register(b));
}

// The size comes from header, while the layout and row order of the bits come from bmi. Without
// CBM_INIT, or without bits or bmi, the bitmap stays black.
HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT) {
  if (!header || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
  int w = header->biWidth, h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  Bitmap* b = NewBitmap(w, h, 32, false);
  if (!b) return nullptr;
  if ((init & CBM_INIT) && bits && bmi && !ReadDib(b, bmi, bits, 0, (UINT)h)) {
    // Not yet in the handle table, so it is deleted directly instead of through Unregister.
    delete b;
    return nullptr;
  }
  return reinterpret_cast<HBITMAP>(Register(b));
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT) {
  Bitmap* b = AsBitmap(bitmap);
  if (!b || !bits || !bmi) return 0;
  return ReadDib(b, bmi, bits, start, lines) ? (int)lines : 0;
}

// Works in two modes. With null bits it only describes the bitmap in the header and returns the
// height. Otherwise the caller's header chooses 24 or 32 bits, and a positive height asks for
// bottom-up rows; the row width is the bitmap's own.
int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT) {
  Bitmap* b = AsBitmap(bitmap);
  if (!b || !bmi) return 0;
  int w = cairo_image_surface_get_width(b->surface), h = cairo_image_surface_get_height(b->surface);
  BITMAPINFOHEADER& hd = bmi->bmiHeader;
  if (!bits) {
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = (WORD)(b->bitsPixel == 1 ? 1 : 32);
    hd.biCompression = BI_RGB;
    hd.biSizeImage = (DWORD)(w * 4 * h);
    return h;
  }
  if (hd.biBitCount != 32 && hd.biBitCount != 24) return 0;
  bool bottomUp = hd.biHeight > 0;
  int bpp = hd.biBitCount;
  int dstStride = ((w * bpp + 31) / 32) * 4;
  cairo_surface_flush(b->surface);
  const unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  bool alpha = cairo_image_surface_get_format(b->surface) == CAIRO_FORMAT_ARGB32;
  UINT done = 0;
  for (UINT i = 0; i < lines; ++i) {
    int row = (int)(start + i);
    int y = bottomUp ? h - 1 - row : row;
    if (y < 0 || y >= h) break;
    auto* d = static_cast<BYTE*>(bits) + (size_t)i * dstStride;
    for (int x = 0; x < w; ++x) {
      uint32_t px;
      std::memcpy(&px, data + y * stride + x * 4, 4);
      d[x * (bpp / 8)] = px & 0xFF;
      d[x * (bpp / 8) + 1] = (px >> 8) & 0xFF;
      d[x * (bpp / 8) + 2] = (px >> 16) & 0xFF;
      // An RGB24 surface leaves its top byte undefined, so 0 is written instead of passing it on.
      if (bpp == 32) d[x * 4 + 3] = alpha ? (BYTE)(px >> 24) : 0;
    }
    ++done;
  }
  return (int)done;
}

int GetObjectW(HGDIOBJ h, int size, LPVOID out) {
  Object* o = Lookup(h);
  if (!o) return 0;
  // Null out asks for the size needed. A buffer that is too small gets nothing and 0 is returned;
  // a larger one receives just n bytes.
  auto copy = [&](const void* p, int n) {
    if (!out) return n;
    if (size < n) return 0;
    std::memcpy(out, p, (size_t)n);
    return n;
  };
  switch (o->kind) {
    case Kind::Pen: return copy(&static_cast<Pen*>(o)->lp, sizeof(LOGPEN));
    case Kind::Brush: return copy(&static_cast<Brush*>(o)->lb, sizeof(LOGBRUSH));
    case Kind::Font: return copy(&static_cast<Font*>(o)->lf, sizeof(LOGFONTW));
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      BITMAP bm{};
      bm.bmWidth = cairo_image_surface_get_width(b->surface);
      bm.bmHeight = cairo_image_surface_get_height(b->surface);
      bm.bmPlanes = 1;
      bm.bmBitsPixel = (WORD)b->bitsPixel;
      bm.bmWidthBytes = ((bm.bmWidth * b->bitsPixel + 15) / 16) * 2;
      // Device bitmaps report rows rounded to 2 bytes, DIBs to 4: a 1-bit row of 17 pixels takes 4
      // bytes either way, but one of 10 takes 2 or 4. Only DIBs expose a pixel pointer.
      if (b->dib) {
        bm.bmWidthBytes = ((bm.bmWidth * b->bitsPixel + 31) / 32) * 4;
        cairo_surface_flush(b->surface);
        bm.bmBits = cairo_image_surface_get_data(b->surface);
        // A DIBSECTION begins with a BITMAP, so the buffer size decides which the caller gets. A
        // DIB asked with a smaller buffer, or with null, is answered as a plain BITMAP. A negative
        // biHeight reports top-down rows.
        if (out && size >= (int)sizeof(DIBSECTION)) {
          DIBSECTION ds{};
          ds.dsBm = bm;
          ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
          ds.dsBmih.biWidth = bm.bmWidth;
          ds.dsBmih.biHeight = b->topDown ? -bm.bmHeight : bm.bmHeight;
          ds.dsBmih.biPlanes = 1;
          ds.dsBmih.biBitCount = bm.bmBitsPixel;
          return copy(&ds, sizeof(DIBSECTION));
        }
      }
      return copy(&bm, sizeof(BITMAP));
    }
    default: return 0;
  }
}

BOOL DeleteObject(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (!o) return FALSE;
  // Tested before the kind and the selection count, so deleting a stock object reports success and
  // changes nothing, even while it is selected.
  if (o->stock) return TRUE;
  if (o->kind == Kind::Dc || o->kind == Kind::Emf || o->kind == Kind::Icon) return FALSE;
  // The DC states refer to objects by handle, so one in use must be deselected before it can be
  // deleted. The caller gets FALSE and the object stays valid.
  if (o->selectedIn > 0) return FALSE;  // still selected into a DC
  Unregister(o);
  return TRUE;
}
