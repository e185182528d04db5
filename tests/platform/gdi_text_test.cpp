// Text: the face table, LOGFONT heights, extents and DrawTextW's flags.
#include "tests/platform/gdi_fixture.h"

namespace {

HFONT MakeFont(const wchar_t* face, LONG height, LONG weight = FW_NORMAL) {
  return CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// A canvas with a font already selected. The base is built first, so dc exists when font is made
// from it, and the metrics are read in the constructor body, once the font is in place. On
// destruction font goes before the base.
struct TextCanvas : GdiCanvas {
  TextCanvas(int w = 200, int h = 120, const wchar_t* face = L"Arial", LONG height = -13)
      : GdiCanvas(w, h), font(dc, MakeFont(face, height)) {
    GetTextMetricsW(dc, &tm);
  }
  int Width(const wchar_t* s) {
    // Starts at zero so that a failed call can't return a stray width. The length passed leaves
    // out the terminator, and an empty string gives 0.
    SIZE sz{};
    GetTextExtentPoint32W(dc, s, (int)wcslen(s), &sz);
    return sz.cx;
  }
  Selected font;
  TEXTMETRICW tm{};
};

TEST(GdiText, FaceTableAndHeights) {
  // The second name has to resolve to the same face as Arial, and a face that doesn't exist has to
  // fall back to it. Equal widths of a mixed string stand for equal faces.
  TextCanvas arial(10, 10, L"Arial"), shell(10, 10, L"MS Shell Dlg 2"), unknown(10, 10, L"No Such Face");
  EXPECT_EQ(arial.Width(L"Hello, world"), shell.Width(L"Hello, world"));
  EXPECT_EQ(arial.Width(L"Hello, world"), unknown.Width(L"Hello, world"));
  TextCanvas mono(10, 10, L"Courier New");
  EXPECT_EQ(mono.Width(L"iiii"), mono.Width(L"WWWW"));
  EXPECT_NE(arial.Width(L"iiii"), arial.Width(L"WWWW"));
  TextCanvas serif(10, 10, L"Times New Roman");
  EXPECT_NE(serif.Width(L"Hello, wide world"), arial.Width(L"Hello, wide world"));
  // Negative heights are the character height, positive ones the cell height.
  EXPECT_EQ(arial.tm.tmHeight - arial.tm.tmInternalLeading, 13);
  TextCanvas cell(10, 10, L"Arial", 20);
  EXPECT_EQ(cell.tm.tmHeight, 20);
  EXPECT_EQ(cell.tm.tmAscent + cell.tm.tmDescent, cell.tm.tmHeight);
  EXPECT_GT(arial.tm.tmAveCharWidth, 0);
  // Bold text is wider.
  GdiCanvas c(10, 10);
  Selected bold(c.dc, MakeFont(L"Arial", -13, FW_BOLD));
  SIZE sz;
  GetTextExtentPoint32W(c.dc, L"Hello, world", 12, &sz);
  EXPECT_GT(sz.cx, arial.Width(L"Hello, world"));
}

TEST(GdiText, ExtentsAddUp) {
  TextCanvas t;
  // Advances must add up with no kerning or fractional rest. The later tests rely on this when
  // they work out a position by adding widths.
  EXPECT_EQ(t.Width(L"ab") , t.Width(L"a") + t.Width(L"b"));
  EXPECT_EQ(t.Width(L""), 0);
  int fit = 0;
  int dx[5];
  SIZE sz;
  // The limit is exactly the width of "abc", so a character that ends on the limit still counts as
  // fitting. The size returned is that of the whole string, not of the part that fits.
  GetTextExtentExPointW(t.dc, L"abcde", 5, t.Width(L"abc"), &fit, dx, &sz);
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(dx[4], sz.cx);
  EXPECT_EQ(sz.cy, t.tm.tmHeight);
}

TEST(GdiText, TextOutAlignmentAndBackground) {
  TextCanvas t(80, 40);
  SetTextColor(t.dc, RGB(0, 0, 0));
  SetBkColor(t.dc, RGB(0, 0, 255));
  SetBkMode(t.dc, OPAQUE);
  TextOutW(t.dc, 10, 5, L"Hi", 2);
  // The opaque cell covers the text's extent from the top.
  EXPECT_EQ(t.At(10, 5), RGB(0, 0, 255));
  // The cell is half-open: its last column is 10 + width - 1 and its last row 5 + height - 1, and
  // the column after it keeps the canvas white.
  EXPECT_EQ(t.At(10 + t.Width(L"Hi") - 1, 5 + t.tm.tmHeight - 1), RGB(0, 0, 255));
  EXPECT_EQ(t.At(10 + t.Width(L"Hi"), 5), RGB(255, 255, 255));
  EXPECT_EQ(t.At(9, 5), RGB(255, 255, 255));
  // Right and bottom alignment put the cell left of and above the point.
  t.Clear(RGB(255, 255, 255));
  SetTextAlign(t.dc, TA_RIGHT | TA_BOTTOM);
  TextOutW(t.dc, 70, 30, L"Hi", 2);
  EXPECT_EQ(t.At(69, 29), RGB(0, 0, 255));
  EXPECT_EQ(t.At(70, 29), RGB(255, 255, 255));
  EXPECT_EQ(t.At(69, 30), RGB(255, 255, 255));
  EXPECT_EQ(t.At(70 - t.Width(L"Hi"), 30 - t.tm.tmHeight), RGB(0, 0, 255));
  // Update-CP moves the current position by the text width.
  SetTextAlign(t.dc, TA_UPDATECP);
  // In this mode the text starts at the current position and the 0, 0 given to TextOutW is
  // ignored, so the end is 3 plus the width.
  MoveToEx(t.dc, 3, 3, nullptr);
  TextOutW(t.dc, 0, 0, L"Hi", 2);
  POINT cur;
  GetCurrentPositionEx(t.dc, &cur);
  EXPECT_EQ(cur.x, 3 + t.Width(L"Hi"));
}

TEST(GdiText, DrawTextCalcRectTable) {
  TextCanvas t;
  int h = t.tm.tmHeight, ave = t.tm.tmAveCharWidth;
  int wHello = t.Width(L"hello"), wWorld = t.Width(L"world"), wBoth = t.Width(L"hello world");
  // The expected width is that of the widest line, and the height is the line count times the cell
  // height. Spaces at a break count for neither line. A tab moves to the next stop instead of
  // adding a fixed width, so "a" and "ab" before it give the same result: "b" starts at 8 average
  // widths. With a tab length of 2, two tabs reach 4.
  struct Case {
    const wchar_t* text;
    UINT flags;
    int width;  // of the rectangle given
    int expectWidth, expectHeight;
  } cases[] = {
      {L"hello world", DT_SINGLELINE, 500, wBoth, h},
      {L"hello world", DT_WORDBREAK, wBoth, wBoth, h},
      {L"hello world", DT_WORDBREAK, wBoth - 1, std::max(wHello, wWorld), 2 * h},
      {L"hello  world", DT_WORDBREAK, wHello + 1, std::max(wHello, wWorld), 2 * h},
      {L"hello\nworld", 0, 500, std::max(wHello, wWorld), 2 * h},
      {L"hello\r\nworld", DT_SINGLELINE, 500, t.Width(L"helloworld"), h},
      {L"hello\n\nworld", 0, 500, std::max(wHello, wWorld), 3 * h},
      {L"&hello", 0, 500, wHello, h},
      {L"&hello", DT_NOPREFIX, 500, t.Width(L"&hello"), h},
      {L"a&&b", 0, 500, t.Width(L"a&b"), h},
      {L"a\tb", DT_EXPANDTABS, 500, 8 * ave + t.Width(L"b"), h},
      {L"ab\tb", DT_EXPANDTABS, 500, 8 * ave + t.Width(L"b"), h},
      {L"a\tb", DT_EXPANDTABS | DT_TABSTOP | (4 << 8), 500, 4 * ave + t.Width(L"b"), h},
      {L"a\t\tb", DT_EXPANDTABS | DT_TABSTOP | (2 << 8), 500, 4 * ave + t.Width(L"b"), h},
      {L"a\tb", 0, 500, t.Width(L"ab"), h},
      {L"", 0, 500, 0, h},
      {L"abcdefghij", DT_WORDBREAK, 10, t.Width(L"abcdefghij"), h},  // one word stays whole
      {L"ab abcdefghij", DT_WORDBREAK, 10, t.Width(L"abcdefghij"), 2 * h},
  };
  for (const Case& k : cases) {
    RECT r{10, 20, 10 + k.width, 30};
    if (k.flags & DT_TABSTOP) {
      // DT_CALCRECT's bit belongs to the tab length here: measure the drawn
      // background instead.
      GdiCanvas c(200, 40);
      // A tab length of 4 is stored as 4 << 8 = 0x400, which is the value of DT_CALCRECT itself,
      // so this call also proves that the text is drawn and not just measured.
      Selected f(c.dc, MakeFont(L"Arial", -13));
      SetBkMode(c.dc, OPAQUE);
      SetBkColor(c.dc, RGB(0, 0, 0));
      RECT d{0, 0, 200, 40};
      EXPECT_EQ(DrawTextW(c.dc, k.text, -1, &d, k.flags), k.expectHeight);
      // Ends as one past the last black column of row 1. The text starts at x = 0, so that is its
      // width.
      int right = 0;
      for (int x = 0; x < 200; ++x)
        if (c.At(x, 1) == RGB(0, 0, 0)) right = x + 1;
      EXPECT_EQ(right, k.expectWidth) << k.flags;
      continue;
    }
    // The given width matters for the DT_WORDBREAK cases. The call replaces right and bottom,
    // while left and top must stay at 10 and 20.
    int got = DrawTextW(t.dc, k.text, -1, &r, k.flags | DT_CALCRECT);
    EXPECT_EQ(got, k.expectHeight) << k.flags;
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, k.expectWidth) << k.flags << " width " << k.width;
    EXPECT_EQ(r.bottom - r.top, k.expectHeight) << k.flags;
  }
}

// Leftmost and rightmost inked columns, topmost and bottom-most rows.
RECT Ink(const GdiCanvas& c) {
  // Starts inverted so that the first inked pixel sets all four sides; a blank canvas leaves right
  // below left. Right and bottom are exclusive: a single pixel at x = 7 gives left 7 and right 8.
  // Ink is whatever isn't white, so the canvas has to be cleared to white before drawing.
  RECT r{c.w, c.h, -1, -1};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.At(x, y) != RGB(255, 255, 255)) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

TEST(GdiText, SingleLineVerticalPlacement) {
  TextCanvas t(120, 60);
  // An opaque black background fills the whole text cell, so Ink returns the cell's edges and not
  // those of the glyphs.
  SetBkMode(t.dc, OPAQUE);
  SetBkColor(t.dc, RGB(0, 0, 0));
  int h = t.tm.tmHeight;
  // The rectangle runs from 10 to 50. With a cell height of 15, the centred cell starts at 10 + 25
  // / 2 = 22 and the bottom one at 35.
  struct Case {
    UINT flags;
    int top;  // expected top of the text cell
  } cases[] = {
      {DT_SINGLELINE, 10},
      {DT_SINGLELINE | DT_VCENTER, 10 + (40 - h) / 2},
      {DT_SINGLELINE | DT_BOTTOM, 50 - h},
      {DT_VCENTER, 10},  // only with DT_SINGLELINE
  };
  for (const Case& k : cases) {
    t.Clear(RGB(255, 255, 255));
    RECT r{10, 10, 110, 50};
    int ret = DrawTextW(t.dc, L"Xg", -1, &r, k.flags);
    RECT ink = Ink(t);
    EXPECT_EQ(ink.top, k.top) << k.flags;
    EXPECT_EQ(ink.bottom, k.top + h) << k.flags;
    // With centre or bottom placement the return value runs from the rectangle's top to the bottom
    // of the text. At a cell height of 15, DT_BOTTOM gives 35 - 10 + 15 = 40; the other cases give
    // 15.
    EXPECT_EQ(ret, (k.flags & DT_SINGLELINE) && (k.flags & (DT_VCENTER | DT_BOTTOM)) ? k.top - 10 + h : h);
  }
}

TEST(GdiText, HorizontalAlignmentClippingAndPrefixUnderline) {
  TextCanvas t(120, 30);
  SetBkMode(t.dc, OPAQUE);
  SetBkColor(t.dc, RGB(0, 0, 0));
  int w = t.Width(L"abc");
  struct Case {
    UINT flags;
    int left;
  } cases[] = {{DT_LEFT, 10}, {DT_CENTER, 10 + (100 - w) / 2}, {DT_RIGHT, 110 - w}};
  for (const Case& k : cases) {
    t.Clear(RGB(255, 255, 255));
    RECT r{10, 0, 110, 30};
    DrawTextW(t.dc, L"abc", -1, &r, k.flags | DT_SINGLELINE);
    EXPECT_EQ(Ink(t).left, k.left) << k.flags;
    EXPECT_EQ(Ink(t).right, k.left + w) << k.flags;
  }
  // Clipped to the rectangle unless DT_NOCLIP.
  t.Clear(RGB(255, 255, 255));
  RECT small{10, 0, 12, 30};
  DrawTextW(t.dc, L"abc", -1, &small, DT_SINGLELINE);
  EXPECT_EQ(Ink(t).right, 12);
  t.Clear(RGB(255, 255, 255));
  DrawTextW(t.dc, L"abc", -1, &small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(Ink(t).right, 10 + w);
  // The prefixed character is underlined one pixel below the baseline, in the text colour.
  SetBkMode(t.dc, TRANSPARENT);
  SetTextColor(t.dc, RGB(255, 0, 0));
  t.Clear(RGB(255, 255, 255));
  RECT r{0, 0, 120, 30};
  DrawTextW(t.dc, L"a&bc", -1, &r, DT_SINGLELINE);
  int y = t.tm.tmAscent + 1;
  // The ampersand takes no space, so "b" starts right after "a". The first sample lies under "b"
  // and the second under "c", which must have no line.
  int ax = t.Width(L"a");
  EXPECT_EQ(t.At(ax + 1, y), RGB(255, 0, 0));
  EXPECT_EQ(t.At(ax + t.Width(L"b") + 1, y), RGB(255, 255, 255));
  t.Clear(RGB(255, 255, 255));
  DrawTextW(t.dc, L"a&bc", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_NE(t.At(ax + 1, y), RGB(255, 0, 0));
}

TEST(GdiText, EditControlBreaksLongWords) {
  TextCanvas t;
  int w = t.Width(L"abcdefghij");
  RECT r{0, 0, w / 2, 0};
  // Without DT_EDITCONTROL one long word stays whole, as the table above expects. Here it must
  // split to fit half its width; the split falls between characters, so it may need more than two
  // lines.
  int height = DrawTextW(t.dc, L"abcdefghij", -1, &r, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
  EXPECT_GE(height, 2 * t.tm.tmHeight);
  EXPECT_LE(r.right, w / 2);
}

TEST(GdiText, EscapementTurnsTheText) {
  GdiCanvas c(80, 80);
  // Escapement is in tenths of a degree, so 900 turns the text by 90 degrees and it runs upwards
  // from (30, 70).
  Selected f(c.dc, CreateFontW(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
  SetBkMode(c.dc, TRANSPARENT);
  TextOutW(c.dc, 30, 70, L"Vertical", 8);
  RECT ink = Ink(c);
  // Stops on a blank canvas, whose inverted rectangle would make the next comparison meaningless.
  ASSERT_GT(ink.right, ink.left);
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  EXPECT_LE(ink.bottom, 71);
}

TEST(GdiText, RecordingDcMeasuresLikeTheScreen) {
  HDC rec = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  TextCanvas t;
  Selected f(rec, MakeFont(L"Arial", -13));
  SIZE a, b;
  GetTextExtentPoint32W(rec, L"Oxygen", 6, &a);
  GetTextExtentPoint32W(t.dc, L"Oxygen", 6, &b);
  EXPECT_EQ(a.cx, b.cx);
  EXPECT_EQ(a.cy, b.cy);
  RECT r{0, 0, 500, 0};
  EXPECT_EQ(DrawTextW(rec, L"Oxygen", -1, &r, DT_CALCRECT | DT_SINGLELINE), b.cy);
  // CloseEnhMetaFile ends this DC before f is destroyed, so the stock font is put in first to free
  // the test's font from it.
  SelectObject(rec, GetStockObject(SYSTEM_FONT));
  DeleteEnhMetaFile(CloseEnhMetaFile(rec));
}

TEST(GdiText, EndEllipsisFitsTheRectangle) {
  TextCanvas t(200, 30);
  int wAll = t.Width(L"A rather long caption");
  RECT r{0, 0, wAll / 2, 20};
  // DT_CALCRECT overwrites its rectangle, so a copy is measured and r keeps the limit for the
  // comparison and the drawing below.
  RECT calc = r;
  DrawTextW(t.dc, L"A rather long caption", -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(calc.right, r.right);
  EXPECT_GT(calc.right, 0);
  SetBkMode(t.dc, TRANSPARENT);
  // DT_NOCLIP makes sure that the ink stays inside because the text was shortened, not because it
  // was cut off at the edge.
  DrawTextW(t.dc, L"A rather long caption", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(Ink(t).right, r.right);
}

}  // namespace
