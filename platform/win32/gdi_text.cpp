// Text output and measurement: TextOutW, ExtTextOutW, extents, metrics and
// DrawTextW with its layout flags.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32/gdi_internal.h"

namespace win32::gdi {
// Places, measures and draws text, converting between logical units at the interface and device
// pixels inside. Measuring goes through Measure, which on a preview DC borrows the attribute DC
// and restores its state at the end of the call. ExtTextOutW works out alignment and advances and
// leaves the drawing to OutputRun. DrawTextExW breaks text into lines in the measuring device's
// pixels and only then scales positions to the target. On a recording DC both store the call for
// replay and note the area it covers instead of drawing.
std::vector<int> TextAdvances(DC* dc, const std::wstring& text);
}

using namespace win32::gdi;

namespace {

// A negative count means the text ends at its null; otherwise exactly count characters are taken,
// nulls included.
std::wstring Text(LPCWSTR text, int count) {
  if (!text) return {};
  if (count < 0) return std::wstring(text);
  return std::wstring(text, (size_t)count);
}

// Measuring on a preview DC asks its attribute DC, with the preview's font and
// mapping but without the preview's scale.
struct Measure {
  explicit Measure(DC* dc) : dc(AttribDc(dc)), orig(dc) {
    if (this->dc == orig) return;
    // The attribute DC is changed in place, so its whole state is saved here and put back by the
    // destructor. Until then its font and mapping are the preview's.
    saved = this->dc->st;
    DcState& s = this->dc->st;
    s.font = orig->st.font;
    s.mapMode = orig->st.mapMode;
    s.winOrg = orig->st.winOrg;
    s.winExt = orig->st.winExt;
    s.vpOrg = orig->st.vpOrg;
    s.vpExt = orig->st.vpExt;
    // Measuring must give plain printer dots; the preview's scale is applied later, when positions
    // reach the target.
    s.playSx = s.playSy = 1;
    s.playOx = s.playOy = 0;
  }
  ~Measure() {
    if (dc != orig) dc->st = saved;
  }
  DC* dc;
  DC* orig;
  DcState saved;
};

// Rounds halves up: 7 device pixels at 2 pixels per unit are 3.5, so 4 units.
int ToLogicalX(DC* dc, int devWidth) { return (int)std::floor(devWidth / ScaleX(dc) + 0.5); }
int ToLogicalY(DC* dc, int devHeight) { return (int)std::floor(devHeight / ScaleY(dc) + 0.5); }

// Draws a run at device (x, top of cell) with the DC's background mode.
void OutputRun(DC* dc, int x, int top, const std::wstring& text, const std::vector<int>* dx, const RECT* clip,
               bool opaqueRect, const RECT* opaque, POINT pivot) {
  Font* font = AsFont(dc->st.font);
  // Escapement is in tenths of a degree, so 3600 is a full turn and counts as upright.
  bool turned = font && font->lf.lfEscapement % 3600 != 0;
  FontMetrics fm = Metrics(dc);
  int width = dx ? 0 : TextWidth(dc, text);
  if (dx)
    for (int v : *dx) width += v;
  RECT box{x, top, x + width, top + fm.height};
  if (turned) {
    // Any direction around the reference point.
    int reach = width + fm.height;
    box = {pivot.x - reach, pivot.y - reach, pivot.x + reach, pivot.y + reach};
  }
  if (opaque) UnionRect(&box, &box, opaque);
  Paint(dc, box, R2_COPYPEN, [&](cairo_t* cr) {
    // The clip is set before the opaque rectangle is filled, so it limits the background as well
    // as the glyphs.
    if (clip) {
      cairo_new_path(cr);
      cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
      cairo_clip(cr);
    }
    if (opaqueRect && opaque) {
      cairo_new_path(cr);
      cairo_rectangle(cr, opaque->left, opaque->top, opaque->right - opaque->left, opaque->bottom - opaque->top);
      SetSource(cr, ResolveColor(dc->st.bkColor));
      cairo_fill(cr);
    }
    // The cell background is an upright rectangle, so it is drawn only for text that is not
    // turned.
    if (dc->st.bkMode == OPAQUE && width > 0 && !turned) {
      cairo_new_path(cr);
      cairo_rectangle(cr, x, top, width, fm.height);
      SetSource(cr, ResolveColor(dc->st.bkColor));
      cairo_fill(cr);
    }
    if (!dx) {
      DrawTextRun(dc, cr, x, top + fm.ascent, text, &pivot);
    } else {
      // With given advances each character is drawn on its own, so the spacing comes from dx and
      // not from the font.
      int at = x;
      for (size_t i = 0; i < text.size(); ++i) {
        DrawTextRun(dc, cr, at, top + fm.ascent, text.substr(i, 1), &pivot);
        at += i < dx->size() ? (*dx)[i] : 0;
      }
    }
  });
}

}  // namespace

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx) {
  DC* dc = AsDc(hdc);
  if (!dc) return FALSE;
  std::wstring s = Text(text, (int)count);
  if (text == nullptr) s.clear();
  std::vector<int> dxv;
  // The caller's array must hold one advance for each character of the text.
  if (dx) dxv.assign(dx, dx + s.size());
  bool hasRc = rc != nullptr;
  RECT r = rc ? *rc : RECT{};
  FontMetrics fm = Metrics(dc);
  // With TA_UPDATECP the current position replaces the x and y passed in.
  if (dc->st.textAlign & TA_UPDATECP) {
    x = dc->st.cur.x;
    y = dc->st.cur.y;
  }
  if (dc->recording) {
    Recorded(hdc, [=](HDC t) {
      ExtTextOutW(t, x, y, options, hasRc ? &r : nullptr, s.c_str(), (UINT)s.size(), dx ? dxv.data() : nullptr);
    });
  }
  POINT p = ToDevice(dc, x, y);
  std::vector<int> devDx;
  int width = 0;
  if (dx) {
    for (int v : dxv) {
      // Each advance is rounded alone and the width is the sum of the rounded values, so it
      // matches where characters land. At scale 1.5, advances 3 and 3 become 5 and 5, a width of
      // 10.
      devDx.push_back((int)std::floor(v * ScaleX(dc) + 0.5));
      width += devDx.back();
    }
  } else {
    width = TextWidth(dc, s);
  }
  UINT a = dc->st.textAlign;
  int left = p.x;
  // TA_CENTER (6) contains the TA_RIGHT bit (2), and TA_BASELINE (24) contains TA_BOTTOM (8). The
  // wider value must be compared whole and first, or centred text would be taken as right-aligned.
  if ((a & TA_CENTER) == TA_CENTER) left = p.x - width / 2;
  else if (a & TA_RIGHT) left = p.x - width;
  int top = p.y;
  if ((a & TA_BASELINE) == TA_BASELINE) top = p.y - fm.ascent;
  else if (a & TA_BOTTOM) top = p.y - fm.height;
  // Left-aligned text moves the current position right by its width, right-aligned text moves it
  // left, and centred text leaves it. This also runs while recording, so the next call starts at
  // the right place.
  if (a & TA_UPDATECP) {
    int lw = ToLogicalX(dc, width);
    if ((a & TA_CENTER) != TA_CENTER) dc->st.cur.x = x + ((a & TA_RIGHT) ? -lw : lw);
  }
  RECT devRc = hasRc ? ToDevice(dc, r) : RECT{};
  if (dc->recording) {
    RECT box{left, top, left + width, top + fm.height};
    NoteBounds(dc, box);
    if (hasRc && (options & ETO_OPAQUE)) NoteBounds(dc, devRc);
    return TRUE;
  }
  OutputRun(dc, left, top, s, dx ? &devDx : nullptr, hasRc && (options & ETO_CLIPPED) ? &devRc : nullptr,
            hasRc && (options & ETO_OPAQUE), hasRc && (options & ETO_OPAQUE) ? &devRc : nullptr, p);
  return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, text, (UINT)count, nullptr);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE out) {
  DC* dc = AsDc(hdc);
  if (!dc || !out || count < 0 || (!text && count > 0)) return FALSE;
  // From here on dc may be the printer behind a preview. The Measure object has to live until the
  // results are converted, since ToLogicalX uses the borrowed mapping.
  Measure m(dc);
  dc = m.dc;
  FontMetrics fm = Metrics(dc);
  out->cx = ToLogicalX(dc, TextWidth(dc, Text(text, count)));
  out->cy = ToLogicalY(dc, fm.height);
  return TRUE;
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE out) {
  DC* dc = AsDc(hdc);
  if (!dc || count < 0 || (!text && count > 0)) return FALSE;
  Measure m(dc);
  dc = m.dc;
  std::wstring s = Text(text, count);
  std::vector<int> adv = TextAdvances(dc, s);
  int total = 0, n = 0;
  bool fitting = true;
  for (size_t i = 0; i < adv.size(); ++i) {
    total += adv[i];
    // Converting the running total keeps rounding errors from adding up: advances of 3, 3, 3 at
    // scale 2 give 2, 3, 5, where rounding each one would give 2, 4, 6.
    int lt = ToLogicalX(dc, total);
    if (dx) dx[i] = lt;
    // Counts only the leading characters that fit; the first that does not ends the count. A
    // negative maxExtent means no limit, and dx is filled for all characters either way.
    if (fitting && (maxExtent < 0 || lt <= maxExtent)) ++n;
    else fitting = false;
  }
  if (fit) *fit = n;
  if (out) {
    out->cx = ToLogicalX(dc, total);
    out->cy = ToLogicalY(dc, Metrics(dc).height);
  }
  return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW out) {
  DC* dc = AsDc(hdc);
  if (!dc || !out) return FALSE;
  Measure m(dc);
  dc = m.dc;
  FontMetrics fm = Metrics(dc);
  Font* font = AsFont(dc->st.font);
  if (!font) font = AsFont(GetStockObject(SYSTEM_FONT));
  std::memset(out, 0, sizeof(*out));
  out->tmHeight = ToLogicalY(dc, fm.height);
  out->tmAscent = ToLogicalY(dc, fm.ascent);
  // Taken as a difference so that ascent and descent add up to the height. Height 12 and ascent 9
  // at scale 2 give 6 and 5, so 1; rounding a descent of 3 by itself would give 2.
  out->tmDescent = out->tmHeight - out->tmAscent;
  out->tmInternalLeading = ToLogicalY(dc, fm.internalLeading);
  out->tmExternalLeading = ToLogicalY(dc, fm.externalLeading);
  out->tmAveCharWidth = ToLogicalX(dc, fm.aveCharWidth);
  out->tmMaxCharWidth = ToLogicalX(dc, fm.maxCharWidth);
  out->tmWeight = font->lf.lfWeight ? font->lf.lfWeight : FW_NORMAL;
  out->tmDigitizedAspectX = dc->dpiX;
  out->tmDigitizedAspectY = dc->dpiY;
  out->tmFirstChar = 0x20;
  out->tmLastChar = 0xFFFC;
  out->tmDefaultChar = 0x1F;
  out->tmBreakChar = 0x20;
  out->tmItalic = font->lf.lfItalic;
  out->tmUnderlined = font->lf.lfUnderline;
  out->tmStruckOut = font->lf.lfStrikeOut;
  // Low bit set means variable pitch, as GDI has it.
  bool mono = std::wcscmp(font->lf.lfFaceName, L"Courier New") == 0;
  out->tmPitchAndFamily = (BYTE)((mono ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                 (font->lf.lfPitchAndFamily & 0xF0));
  out->tmCharSet = font->lf.lfCharSet;
  return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR out) {
  DC* dc = AsDc(hdc);
  if (!dc) return 0;
  Font* font = AsFont(dc->st.font);
  if (!font) font = AsFont(GetStockObject(SYSTEM_FONT));
  int len = (int)std::wcslen(font->lf.lfFaceName);
  // A null buffer asks for the size needed, terminator included. The copying path returns the
  // length without it.
  if (!out) return len + 1;
  if (count <= 0) return 0;
  // One place is kept for the terminator: "Arial" with count 4 gives "Ari" and returns 3.
  int n = std::min(len, count - 1);
  std::wmemcpy(out, font->lf.lfFaceName, (size_t)n);
  out[n] = 0;
  return n;
}

BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT out) {
  DC* dc = AsDc(hdc);
  if (!dc || !out || last < first) return FALSE;
  Measure m(dc);
  dc = m.dc;
  // The buffer needs last - first + 1 entries, with the first character at index 0.
  for (UINT c = first; c <= last; ++c) out[c - first] = ToLogicalX(dc, TextWidth(dc, std::wstring(1, (wchar_t)c)));
  return TRUE;
}

// ---- DrawTextW ----------------------------------------------------------------------

namespace {

struct Line {
  std::wstring text;
  int underline = -1;  // index of the prefixed character in text
  int width = 0;
};

// What the line breaker needs to measure text. The DC is the measuring one, so widths here are its
// device pixels, not the target's.
struct Layout {
  DC* dc;
  UINT fmt;
  int tabWidth;
  int maxWidth;  // device pixels; < 0: unlimited

  // Width with tabs expanded from the line start.
  int Width(const std::wstring& s) const {
    if (!(fmt & DT_EXPANDTABS) || s.find(L'\t') == std::wstring::npos) {
      std::wstring t = s;
      // Without DT_EXPANDTABS a tab takes no width, so it is removed before measuring.
      if (!(fmt & DT_EXPANDTABS)) t.erase(std::remove(t.begin(), t.end(), L'\t'), t.end());
      return TextWidth(dc, t);
    }
    int x = 0;
    size_t start = 0;
    for (;;) {
      size_t tab = s.find(L'\t', start);
      x += TextWidth(dc, s.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
      if (tab == std::wstring::npos) break;
      // Moves to the next stop, always forward: with stops every 64 pixels, 70 goes to 128, and so
      // does exactly 64.
      x = tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
      start = tab + 1;
    }
    return x;
  }
};

// Strips prefixes: "&x" underlines x, "&&" is "&".
std::wstring StripPrefix(const std::wstring& s, std::vector<int>& underlines, std::vector<bool>* marks) {
  std::wstring out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == L'&') {
      if (i + 1 < s.size() && s[i + 1] == L'&') {
        out += L'&';
        if (marks) marks->push_back(false);
        ++i;
        continue;
      }
      // The index refers to the stripped text: "a&&b&c" becomes "a&bc" with index 3. An ampersand
      // at the very end is dropped and marks nothing.
      if (i + 1 < s.size()) underlines.push_back((int)out.size());
      continue;
    }
    out += s[i];
    if (marks) marks->push_back(false);
  }
  return out;
}

std::wstring Ellipsize(const Layout& lay, const std::wstring& s, int width) {
  if (lay.Width(s) <= width) return s;
  std::wstring base = s;
  while (!base.empty()) {
    // Removes characters from the end until the rest and the dots fit. If even the dots are too
    // wide they are still returned, so the result can exceed width.
    base.pop_back();
    if (lay.Width(base + L"...") <= width) return base + L"...";
  }
  return L"...";
}

}  // namespace

int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rc, UINT format, DRAWTEXTPARAMS* params) {
  DC* target = AsDc(hdc);
  if (!target || !rc || (!text && count != 0)) return 0;
  // Layout happens in the pixels of the device that measures (a preview's
  // printer), then lands on the target through its scale.
  Measure meas(target);
  DC* dc = meas.dc;
  bool mapped = dc != target;
  // When the target measures for itself, ToDevice has already applied its scale, so X and Y must
  // leave values unchanged.
  double psx = mapped ? target->st.playSx : 1, psy = mapped ? target->st.playSy : 1;
  double pox = mapped ? target->st.playOx : 0, poy = mapped ? target->st.playOy : 0;
  auto X = [&](double v) { return (int)std::floor(v * psx + pox + 0.5); };
  auto Y = [&](double v) { return (int)std::floor(v * psy + poy + 0.5); };
  std::wstring src = Text(text, count);
  FontMetrics fm = Metrics(dc);
  RECT d = ToDevice(dc, *rc);
  UINT fmt = format;
  int tabChars = 8;
  if (fmt & DT_TABSTOP) {
    // The high byte of the low word holds the tab length in characters.
    tabChars = (int)((fmt >> 8) & 0xFF);
    if (tabChars == 0) tabChars = 8;
    // The tab length shares its bits with these flags. A length of 4 sets 0x400, which is
    // DT_CALCRECT, so the flags are cleared once the length is read.
    fmt &= ~(UINT)(DT_NOCLIP | DT_EXTERNALLEADING | DT_CALCRECT | DT_NOPREFIX | DT_INTERNAL);
  }
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  // Margins come in logical units and narrow the rectangle for layout; they are added back for the
  // clip and for DT_CALCRECT.
  int leftMargin = params ? (int)std::floor(params->iLeftMargin * ScaleX(dc) + 0.5) : 0;
  int rightMargin = params ? (int)std::floor(params->iRightMargin * ScaleX(dc) + 0.5) : 0;
  d.left += leftMargin;
  d.right -= rightMargin;
  Layout lay{dc, fmt, tabChars * fm.aveCharWidth, d.right - d.left};
  bool single = fmt & DT_SINGLELINE;
  bool prefix = !(fmt & DT_NOPREFIX);

  // Paragraphs.
  std::vector<std::wstring> paras;
  if (single) {
    std::wstring s;
    // A single line drops its line breaks, joining the text on both sides without a space.
    for (wchar_t c : src)
      if (c != L'\r' && c != L'\n') s += c;
    paras.push_back(s);
  } else {
    std::wstring cur;
    for (size_t i = 0; i < src.size(); ++i) {
      if (src[i] == L'\r' || src[i] == L'\n') {
        paras.push_back(cur);
        cur.clear();
        // CR LF counts as one break. Text ending in a break yields a last empty paragraph, which
        // still takes a line's height.
        if (src[i] == L'\r' && i + 1 < src.size() && src[i + 1] == L'\n') ++i;
      } else {
        cur += src[i];
      }
    }
    paras.push_back(cur);
  }

  std::vector<Line> lines;
  for (const std::wstring& para : paras) {
    std::vector<int> ul;
    std::wstring p = prefix ? StripPrefix(para, ul, nullptr) : para;
    // With several prefixes in a paragraph, the last one is underlined.
    int underline = ul.empty() ? -1 : ul.back();
    if ((fmt & DT_WORDBREAK) && !single && lay.Width(p) > lay.maxWidth) {
      size_t start = 0;
      while (start < p.size()) {
        // Longest run from start that fits, ending at a word boundary.
        size_t end = start, lastFit = std::wstring::npos;
        while (end < p.size()) {
          size_t wordEnd = end;
          while (wordEnd < p.size() && p[wordEnd] == L' ') ++wordEnd;
          while (wordEnd < p.size() && p[wordEnd] != L' ') ++wordEnd;
          // Each step adds the spaces before a word and the word itself. In "one two three" with
          // room for "one two", ends 3 and 7 fit and 13 does not, so the cut is at 7 and the next
          // line starts at 8.
          if (lay.Width(p.substr(start, wordEnd - start)) <= lay.maxWidth) {
            lastFit = wordEnd;
            end = wordEnd;
          } else {
            break;
          }
        }
        size_t cut = lastFit;
        if (cut == std::wstring::npos || cut == start) {
          // A word wider than the rectangle: whole on its line, or broken by
          // characters in the edit-control style.
          size_t wordEnd = start;
          while (wordEnd < p.size() && p[wordEnd] == L' ') ++wordEnd;
          while (wordEnd < p.size() && p[wordEnd] != L' ') ++wordEnd;
          cut = wordEnd;
          if (fmt & DT_EDITCONTROL) {
            // At least one character is taken even if it does not fit, so the loop always
            // advances.
            size_t c = start + 1;
            while (c < wordEnd && lay.Width(p.substr(start, c + 1 - start)) <= lay.maxWidth) ++c;
            cut = c;
          }
        }
        Line ln;
        ln.text = p.substr(start, cut - start);
        while (!ln.text.empty() && ln.text.back() == L' ') ln.text.pop_back();
        // The index is made relative to the line: 10 in a line starting at 8 becomes 2. Lines
        // without the marked character keep -1.
        if (underline >= (int)start && underline < (int)cut) ln.underline = underline - (int)start;
        lines.push_back(ln);
        start = cut;
        while (start < p.size() && p[start] == L' ') ++start;
      }
      // Reached only when the width is negative, since empty text otherwise fits and takes the
      // other branch. The paragraph keeps its blank line.
      if (p.empty()) lines.push_back(Line{});
    } else {
      Line ln;
      ln.text = p;
      ln.underline = underline;
      lines.push_back(ln);
    }
  }
  bool ellipsis = fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
  int maxW = 0;
  for (Line& ln : lines) {
    if (ellipsis && lay.Width(ln.text) > lay.maxWidth) {
      ln.text = Ellipsize(lay, ln.text, lay.maxWidth);
      // A marked character that was cut off or replaced by the dots loses its underline. In
      // "abcdefg..." indexes from 7 on are dropped.
      if (ln.underline >= (int)ln.text.size() - 3) ln.underline = -1;
    }
    ln.width = lay.Width(ln.text);
    maxW = std::max(maxW, ln.width);
  }
  int lineH = fm.height + ((fmt & DT_EXTERNALLEADING) ? fm.externalLeading : 0);
  int totalH = lineH * (int)lines.size();
  int y = d.top;
  if (single) {
    // Vertical placement works only for single lines. A 16-pixel line in a 40-pixel rectangle
    // starts 12 down when centred.
    if (fmt & DT_VCENTER) y = d.top + ((d.bottom - d.top) - lineH) / 2;
    else if (fmt & DT_BOTTOM) y = d.bottom - lineH;
  }
  // For such lines the result runs from the rectangle's top to the text's bottom, here 12 + 16 =
  // 28, not just the text height.
  int result = single && (fmt & (DT_VCENTER | DT_BOTTOM)) ? (y + totalH) - d.top : totalH;

  if (fmt & DT_CALCRECT) {
    // The left and top stay; the right and bottom bound the text, whatever its alignment.
    RECT out{d.left - leftMargin, d.top, d.left + maxW + rightMargin, d.top + totalH};
    // The sizes were found in device pixels, so they go back to logical units. Nothing is drawn or
    // recorded in this mode.
    POINT a = ToLogical(dc, out.left, out.top), b = ToLogical(dc, out.right, out.bottom);
    rc->left = a.x;
    rc->top = a.y;
    rc->right = b.x;
    rc->bottom = b.y;
    if (params) params->uiLengthDrawn = (UINT)src.size();
    return ToLogicalY(dc, totalH);
  }
  if (params) params->uiLengthDrawn = (UINT)src.size();

  if (target->recording) {
    // The caller's rectangle, text and parameters may be gone at replay, so copies are kept. The
    // original format is stored, because the full layout runs again on the replaying DC.
    RECT r = *rc;
    DRAWTEXTPARAMS pc = params ? *params : DRAWTEXTPARAMS{};
    bool hasParams = params != nullptr;
    Recorded(hdc, [src, r, format, pc, hasParams](HDC t) mutable {
      RECT rr = r;
      std::wstring s = src;
      DrawTextExW(t, s.data(), (int)s.size(), &rr, format, hasParams ? &pc : nullptr);
    });
    RECT box{d.left, y, d.right, y + totalH};
    if (fmt & DT_NOCLIP) box = {d.left, y, d.left + std::max(maxW, (int)(d.right - d.left)), y + totalH};
    NoteBounds(target, RECT{X(box.left), Y(box.top), X(box.right), Y(box.bottom)});
    return ToLogicalY(dc, result);
  }

  RECT clip = {d.left - leftMargin, d.top, d.right + rightMargin, d.bottom};
  RECT box = clip;
  // Unclipped text can overflow, so the painted area grows on both sides. A rectangle 0-50 with
  // text 80 wide gives -30 to 80, which covers left, right and centred lines alike.
  box.bottom = std::max(box.bottom, (LONG)(y + totalH));
  box.right = std::max(box.right, (LONG)(d.left + maxW));
  box.left = std::min(box.left, (LONG)(d.right - maxW));
  RECT devBox{X(box.left), Y(box.top), X(box.right), Y(box.bottom)};
  Paint(target, devBox, R2_COPYPEN, [&](cairo_t* cr) {
    if (!(fmt & DT_NOCLIP)) {
      cairo_new_path(cr);
      // Sizes are differences of mapped edges, so rounding cannot shift the right or bottom edge.
      cairo_rectangle(cr, X(clip.left), Y(clip.top), X(clip.right) - X(clip.left), Y(clip.bottom) - Y(clip.top));
      cairo_clip(cr);
    }
    int ly = y;
    for (const Line& ln : lines) {
      int x = d.left;
      if (fmt & DT_CENTER) x = d.left + ((d.right - d.left) - ln.width) / 2;
      else if (fmt & DT_RIGHT) x = d.right - ln.width;
      if (target->st.bkMode == OPAQUE && ln.width > 0 && !(fmt & DT_PREFIXONLY)) {
        cairo_new_path(cr);
        cairo_rectangle(cr, X(x), Y(ly), X(x + ln.width) - X(x), Y(ly + lineH) - Y(ly));
        SetSource(cr, ResolveColor(target->st.bkColor));
        cairo_fill(cr);
      }
      // Segments between tabs.
      int at = x;
      size_t start = 0;
      int underlineX = -1, underlineW = 0;
      for (;;) {
        size_t tab = ln.text.find(L'\t', start);
        std::wstring seg = ln.text.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start);
        // Finds the segment holding the marked character and measures up to it, since tabs before
        // it have moved the text.
        if (ln.underline >= (int)start && (tab == std::wstring::npos || ln.underline < (int)tab)) {
          underlineX = at + TextWidth(dc, seg.substr(0, (size_t)(ln.underline - (int)start)));
          underlineW = TextWidth(dc, seg.substr((size_t)(ln.underline - (int)start), 1));
        }
        // The position is measured in printer dots and then scaled, so a preview keeps the
        // printer's line breaks and segment positions.
        if (!(fmt & DT_PREFIXONLY)) DrawTextRun(target, cr, X(at), Y(ly + fm.ascent), seg);
        at += TextWidth(dc, seg);
        if (tab == std::wstring::npos) break;
        if (fmt & DT_EXPANDTABS) {
          // Tab stops count from the line's own start, as in Layout::Width, so what is drawn
          // matches the width used for alignment.
          int rel = at - x;
          at = x + (lay.tabWidth > 0 ? (rel / lay.tabWidth + 1) * lay.tabWidth : rel);
        }
        start = tab + 1;
      }
      if (underlineX >= 0 && !(fmt & DT_HIDEPREFIX)) {
        cairo_new_path(cr);
        int uy = Y(ly + fm.ascent + 1);
        // At least one pixel each way: at scale 0.32 a one-dot line could round to nothing and
        // vanish from the preview.
        cairo_rectangle(cr, X(underlineX), uy, std::max(1, X(underlineX + underlineW) - X(underlineX)),
                        std::max(1, Y(ly + fm.ascent + 2) - uy));
        SetSource(cr, ResolveColor(target->st.textColor));
        cairo_fill(cr);
      }
      ly += lineH;
    }
  });
  return ToLogicalY(dc, result);
}

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format) {
  // The cast is sound because DrawTextExW only reads the text, through a copy.
  return DrawTextExW(hdc, const_cast<LPWSTR>(text), count, rc, format, nullptr);
}
