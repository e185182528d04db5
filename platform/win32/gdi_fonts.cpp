// Fonts: the face table, fontconfig resolution with fixed rendering options,
// LOGFONT heights and text metrics.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cwctype>
#include <map>
#include <tuple>

#include "platform/win32/gdi_internal.h"

namespace win32::gdi {
namespace {

// Every face the module names maps onto a metric-compatible Liberation face;
// any other name gets Liberation Sans.
const char* FamilyFor(const wchar_t* face) {
  std::wstring f;
  // Lower-casing makes the lookup ignore case. A null face gives an empty name, which matches no
  // entry and ends up at the default. Names must match in full.
  for (const wchar_t* p = face; p && *p; ++p) f += (wchar_t)std::towlower(*p);
  static const std::pair<const wchar_t*, const char*> table[] = {
      {L"times new roman", "Liberation Serif"}, {L"times", "Liberation Serif"},
      {L"georgia", "Liberation Serif"},         {L"courier new", "Liberation Mono"},
      {L"courier", "Liberation Mono"},          {L"consolas", "Liberation Mono"},
      {L"lucida console", "Liberation Mono"},   {L"fixedsys", "Liberation Mono"},
      {L"terminal", "Liberation Mono"},
  };
  for (auto& [name, fam] : table)
    if (f == name) return fam;
  return "Liberation Sans";  // Arial, Tahoma, MS Shell Dlg (2), Segoe UI, System, ...
}

// The metrics are in font units and are scaled by ppem / upem where they are used. The initial
// values remain in force when the FreeType face can't be locked.
struct Face {
  cairo_font_face_t* face = nullptr;
  double upem = 2048, winAscent = 1854, winDescent = 434, lineGap = 67, avgWidth = 904, maxWidth = 4096;
};

// Fontconfig keeps its configuration until told to let go; at exit it is.
struct FontconfigRelease {
  ~FontconfigRelease() { FcFini(); }
};

Face* LoadFace(const char* family, bool bold, bool italic) {
  static FontconfigRelease release;
  // Callers keep the returned Face pointers, which works because std::map doesn't move its entries
  // when others are added.
  static auto* faces = new std::map<std::tuple<std::string, bool, bool>, Face>;  // kept for the process
  auto& cache = *faces;
  // The lock is held for the whole load, so two threads can't resolve the same face at once.
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto key = std::make_tuple(std::string(family), bold, italic);
  auto it = cache.find(key);
  if (it != cache.end()) return &it->second;
  Face f;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // FcFontMatch expects a pattern that has been through both substitutions.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  // Only the file is taken from the match: rendering options stay ours, not the machine's.
  FcPattern* own = FcPatternCreate();
  FcChar8* file = nullptr;
  int index = 0;
  // The file string belongs to match, so match may only be released after it has been added to the
  // new pattern.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternAddString(own, FC_FILE, file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternAddInteger(own, FC_INDEX, index);
  }
  FcPatternAddBool(own, FC_HINTING, FcFalse);
  FcPatternAddBool(own, FC_AUTOHINT, FcFalse);
  FcPatternAddBool(own, FC_ANTIALIAS, FcTrue);
  FcPatternAddBool(own, FC_EMBEDDED_BITMAP, FcFalse);
  FcPatternAddInteger(own, FC_RGBA, FC_RGBA_NONE);
  f.face = cairo_ft_font_face_create_for_pattern(own);
  FcPatternDestroy(own);
  if (match) FcPatternDestroy(match);
  // Read the metrics tables once.
  cairo_matrix_t m, id;
  // The size is of no consequence here, since the values read below are in font units.
  cairo_matrix_init_scale(&m, 100, 100);
  cairo_matrix_init_identity(&id);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_scaled_font_t* sf = cairo_scaled_font_create(f.face, &m, &id, opt);
  cairo_font_options_destroy(opt);
  if (FT_Face ft = cairo_ft_scaled_font_lock_face(sf)) {
    f.upem = ft->units_per_EM ? ft->units_per_EM : 2048;
    f.maxWidth = ft->bbox.xMax - ft->bbox.xMin;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
      f.winAscent = os2->usWinAscent;
      f.winDescent = os2->usWinDescent;
      f.avgWidth = os2->xAvgCharWidth;
    } else {
      f.winAscent = ft->ascender;
      // FreeType gives the descender as negative below the baseline; it is negated to agree with
      // the positive usWinDescent.
      f.winDescent = -ft->descender;
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA))) f.lineGap = hhea->Line_Gap;
    cairo_ft_scaled_font_unlock_face(sf);
  }
  cairo_scaled_font_destroy(sf);
  return &cache.emplace(key, f).first->second;
}

struct Resolved {
  Face* face;
  double ppem;
  double xScale;  // from lfWidth
  double angle;   // radians, counter-clockwise
  const LOGFONTW* lf;
};

// Turns the selected font and the DC's scale into a face, a whole pixel size, a horizontal stretch
// and an angle. Measuring and drawing both start here, which keeps them in agreement. The result
// points into the Font's own LOGFONT, so it must not outlive that font.
Resolved Resolve(DC* dc) {
  Font* font = AsFont(dc->st.font);
  if (!font) font = AsFont(GetStockObject(SYSTEM_FONT));
  const LOGFONTW& lf = font->lf;
  Face* face = LoadFace(FamilyFor(lf.lfFaceName), lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0);
  double sy = ScaleY(dc);
  double ppem;
  // A negative height is the em size, a positive one the cell height (ascent plus descent), and
  // zero means a 16 pixel cell. With upem 2048 and a cell of 1854 + 434 = 2288 units, a height of
  // 16 at scale 1 gives 14.3, rounded to 14, while -16 gives 16.
  if (lf.lfHeight < 0) ppem = -lf.lfHeight * sy;
  else if (lf.lfHeight > 0) ppem = lf.lfHeight * sy * face->upem / (face->winAscent + face->winDescent);
  else ppem = 16.0 * face->upem / (face->winAscent + face->winDescent);
  ppem = std::max(1.0, std::floor(ppem + 0.5));
  double xs = 1;
  if (lf.lfWidth > 0) {
    // The stretch is measured against the rounded natural average width. With avgWidth 904 at 14
    // ppem that is 6 pixels, so an lfWidth of 9 gives 1.5. Zero or less leaves the natural width.
    double avg = std::floor(face->avgWidth * ppem / face->upem + 0.5);
    if (avg > 0) xs = lf.lfWidth * ScaleX(dc) / avg;
  }
  // Escapement is in tenths of a degree: 900 is 90 degrees.
  return Resolved{face, ppem, xs, lf.lfEscapement / 10.0 * M_PI / 180.0, &lf};
}

cairo_font_options_t* Options() {
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  return o;
}

void FontMatrix(const Resolved& r, cairo_matrix_t* m, bool turned = true) {
  cairo_matrix_init_scale(m, r.ppem * r.xScale, r.ppem);
  if (turned && r.angle != 0) {
    cairo_matrix_t rot;
    // A positive cairo angle turns clockwise on screen because y grows downwards, hence the minus.
    // The scale is applied before the rotation, so the stretch from lfWidth follows the turned
    // baseline.
    cairo_matrix_init_rotate(&rot, -r.angle);
    cairo_matrix_multiply(m, m, &rot);
  }
}

}  // namespace

std::string Utf8(const std::wstring& s) {
  std::string out;
  for (wchar_t wc : s) {
    auto c = (uint32_t)wc;
    // Each wchar_t is taken as a complete code point. Surrogates and values above U+10FFFF can't
    // be encoded and become U+FFFD. As an example of the three-byte form, U+20AC gives E2 82 AC.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) out += (char)c;
    else if (c < 0x800) {
      out += (char)(0xC0 | (c >> 6));
      out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += (char)(0xE0 | (c >> 12));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xF0 | (c >> 18));
      out += (char)(0x80 | ((c >> 12) & 0x3F));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The caller owns the returned font and must release it with cairo_scaled_font_destroy.
cairo_scaled_font_t* ScaledFont(DC* dc) {
  Resolved r = Resolve(dc);
  cairo_matrix_t m, id;
  FontMatrix(r, &m, false);  // measuring runs along the baseline, whatever its direction
  cairo_matrix_init_identity(&id);
  cairo_font_options_t* o = Options();
  cairo_scaled_font_t* sf = cairo_scaled_font_create(r.face->face, &m, &id, o);
  cairo_font_options_destroy(o);
  return sf;
}

FontMetrics Metrics(DC* dc) {
  Resolved r = Resolve(dc);
  // Pixels per font unit. With the default Face values at 14 ppem, ascent is 12.7 rounded to 13
  // and descent 2.97 rounded to 3, so height is 16 and internal leading 2.
  double k = r.ppem / r.face->upem;
  FontMetrics fm{};
  fm.ascent = (int)std::floor(r.face->winAscent * k + 0.5);
  fm.descent = (int)std::floor(r.face->winDescent * k + 0.5);
  // Summed from the rounded parts, so that ascent and descent add up exactly to the height.
  fm.height = fm.ascent + fm.descent;
  fm.internalLeading = std::max(0, fm.height - (int)r.ppem);
  // The line gap counts only as far as it exceeds what the cell already adds to the em. With a gap
  // of 67 and a cell 240 units taller than the em, nothing is left.
  double gap = r.face->lineGap - ((r.face->winAscent + r.face->winDescent) - r.face->upem * 1.0);
  fm.externalLeading = std::max(0, (int)std::floor(std::max(0.0, gap) * k + 0.5));
  fm.aveCharWidth = std::max(1, (int)std::floor(r.face->avgWidth * k * r.xScale + 0.5));
  fm.maxCharWidth = std::max(1, (int)std::floor(r.face->maxWidth * k * r.xScale + 0.5));
  return fm;
}

// Glyphs with integer advances; positions start at 0.
static std::vector<cairo_glyph_t> Glyphs(cairo_scaled_font_t* sf, const std::wstring& text, int* width,
                                         std::vector<int>* advances = nullptr) {
  std::vector<cairo_glyph_t> out;
  int x = 0;
  // Characters are converted one by one, so no kerning or ligature arises between neighbours and
  // the width of a run is the sum of its characters' advances.
  for (wchar_t ch : text) {
    std::string u = Utf8(std::wstring(1, ch));
    cairo_glyph_t* gl = nullptr;
    int n = 0;
    if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, u.data(), (int)u.size(), &gl, &n, nullptr, nullptr, nullptr) !=
        CAIRO_STATUS_SUCCESS) {
      // A character that can't be converted draws nothing and has no width, but still gets an
      // entry in advances, so that index i there belongs to character i of the text.
      n = 0;
    }
    int adv = 0;
    if (n > 0) {
      cairo_text_extents_t te;
      cairo_scaled_font_glyph_extents(sf, gl, 1, &te);
      // Rounding each advance before adding keeps later glyphs on whole pixels: three advances of
      // 6.4 put the glyphs at 0, 6 and 12, with a width of 18.
      adv = (int)std::floor(te.x_advance + 0.5);
      cairo_glyph_t g{gl[0].index, (double)x, 0};
      out.push_back(g);
    }
    if (gl) cairo_glyph_free(gl);
    if (advances) advances->push_back(adv);
    x += adv;
  }
  if (width) *width = x;
  return out;
}

int TextWidth(DC* dc, const std::wstring& text) {
  if (text.empty()) return 0;
  cairo_scaled_font_t* sf = ScaledFont(dc);
  int w = 0;
  Glyphs(sf, text, &w);
  cairo_scaled_font_destroy(sf);
  return w;
}

// Gives one advance for each wchar_t. Their sum equals TextWidth for the same text, as both come
// from Glyphs.
std::vector<int> TextAdvances(DC* dc, const std::wstring& text) {
  std::vector<int> adv;
  cairo_scaled_font_t* sf = ScaledFont(dc);
  Glyphs(sf, text, nullptr, &adv);
  cairo_scaled_font_destroy(sf);
  return adv;
}

// Draws the run starting at x on the baseline, turned about pivot, or about its own start when
// pivot is null. Returns the width along the baseline, which the angle doesn't change.
int DrawTextRun(DC* dc, cairo_t* cr, int x, int baseline, const std::wstring& text, const POINT* pivot) {
  Resolved r = Resolve(dc);
  cairo_scaled_font_t* sf = ScaledFont(dc);
  int w = 0;
  std::vector<cairo_glyph_t> gl = Glyphs(sf, text, &w);
  double c = std::cos(r.angle), s = std::sin(r.angle);
  double px = pivot ? pivot->x : x, py = pivot ? pivot->y : baseline;
  for (auto& g : gl) {
    // Counter-clockwise on screen (y grows downwards).
    double X = x + g.x - px, Y = baseline - py;
    // With an angle of 90 degrees and the pivot at (100,100), a glyph 10 pixels along the baseline
    // moves to (100,90), straight above the pivot.
    g.x = px + X * c + Y * s;
    g.y = py - X * s + Y * c;
  }
  cairo_save(cr);
  cairo_set_font_face(cr, r.face->face);
  cairo_matrix_t m;
  // The positions were turned above; this matrix turns the glyph shapes themselves by the same
  // angle.
  FontMatrix(r, &m);
  cairo_set_font_matrix(cr, &m);
  cairo_font_options_t* o = Options();
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
  SetSource(cr, ResolveColor(dc->st.textColor));
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  if (!gl.empty()) cairo_show_glyphs(cr, gl.data(), (int)gl.size());
  if (r.lf->lfUnderline || r.lf->lfStrikeOut) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The bars grow with the font but never fall below one pixel: 14 ppem gives 1, 28 gives 2.
    int thick = std::max(1, (int)std::floor(r.ppem / 14 + 0.5));
    cairo_new_path(cr);
    if (r.lf->lfUnderline) cairo_rectangle(cr, x, baseline + std::max(1, thick), w, thick);
    if (r.lf->lfStrikeOut) cairo_rectangle(cr, x, baseline - (int)std::floor(r.ppem * 0.3 + 0.5), w, thick);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_scaled_font_destroy(sf);
  return w;
}

}  // namespace win32::gdi
