// GDI's pixel rules on small bitmaps, compared pixel by pixel.
#include "tests/platform/gdi_fixture.h"

namespace {

const COLORREF kInk = RGB(10, 20, 30);

TEST(GdiPixels, EllipseLeavesRightColumnAndBottomRow) {
  GdiCanvas c(6, 6);
  // Declared after the canvas, so pen and brush are destroyed first, while the DC still exists.
  Selected pen(c.dc, CreatePen(PS_SOLID, 1, kInk));
  Selected brush(c.dc, CreateSolidBrush(kInk));
  // Columns and rows 0 to 3 belong to the box; 4 is its excluded edge, which the loop checks on
  // both axes.
  ASSERT_TRUE(Ellipse(c.dc, 0, 0, 4, 4));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(c.At(4, i), RGB(255, 255, 255)) << "column 4, row " << i;
    EXPECT_EQ(c.At(i, 4), RGB(255, 255, 255)) << "row 4, column " << i;
  }
  // The box's middle and the middle of each edge are drawn.
  EXPECT_EQ(c.At(1, 1), kInk);
  EXPECT_EQ(c.At(2, 0), kInk);
  EXPECT_EQ(c.At(0, 2), kInk);
  EXPECT_EQ(c.At(3, 2), kInk);
  EXPECT_EQ(c.At(2, 3), kInk);
}

TEST(GdiPixels, RectangleOutlineAndFill) {
  GdiCanvas c(7, 6);
  Selected pen(c.dc, CreatePen(PS_SOLID, 1, kInk));
  Selected brush(c.dc, CreateSolidBrush(RGB(255, 0, 0)));
  // The right and bottom edges are excluded, so the outline runs over columns 1 to 5 and rows 1 to
  // 4. The red fill shows as '?' in Row because it is neither white nor the ink.
  Rectangle(c.dc, 1, 1, 6, 5);
  EXPECT_EQ(c.Row(0, kInk), ".......");
  EXPECT_EQ(c.Row(1, kInk), ".#####.");
  EXPECT_EQ(c.Row(2, kInk), ".#???#.");
  EXPECT_EQ(c.Row(4, kInk), ".#####.");
  EXPECT_EQ(c.Row(5, kInk), ".......");
  EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
}

TEST(GdiPixels, NullPenRectangleFillsOneSmaller) {
  GdiCanvas c(6, 4);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  Selected brush(c.dc, CreateSolidBrush(kInk));
  // With a pen this box would cover columns 1 to 4 and rows 0 to 2. Without one the fill loses the
  // last column and the last row.
  Rectangle(c.dc, 1, 0, 5, 3);
  EXPECT_EQ(c.Row(0, kInk), ".###..");
  EXPECT_EQ(c.Row(1, kInk), ".###..");
  EXPECT_EQ(c.Row(2, kInk), "......");
}

TEST(GdiPixels, LineToLeavesItsEndPixel) {
  GdiCanvas c(8, 8);
  Selected pen(c.dc, CreatePen(PS_SOLID, 1, kInk));
  MoveToEx(c.dc, 1, 1, nullptr);
  LineTo(c.dc, 6, 1);
  EXPECT_EQ(c.Row(1, kInk), ".#####..");
  // Diagonal: (1,3) to (4,6) draws three pixels.
  MoveToEx(c.dc, 1, 3, nullptr);
  // Paints (1, 3), (2, 4) and (3, 5). The current position still moves to the unpainted end point,
  // so a following LineTo would start there.
  LineTo(c.dc, 4, 6);
  EXPECT_EQ(c.At(1, 3), kInk);
  EXPECT_EQ(c.At(3, 5), kInk);
  EXPECT_EQ(c.At(4, 6), RGB(255, 255, 255));
  POINT cur;
  GetCurrentPositionEx(c.dc, &cur);
  EXPECT_EQ(cur.x, 4);
  EXPECT_EQ(cur.y, 6);
}

TEST(GdiPixels, PolylineNeedsTwoPoints) {
  GdiCanvas c(4, 4);
  POINT one[1] = {{1, 1}};
  // One point gives no segment, so the call fails and the pixel stays white.
  EXPECT_FALSE(Polyline(c.dc, one, 1));
  EXPECT_EQ(c.At(1, 1), RGB(255, 255, 255));
}

TEST(GdiPixels, ZeroWidthPenIsOnePixelAtAnyScale) {
  GdiCanvas c(12, 12);
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, 1, 1, nullptr);
  SetViewportExtEx(c.dc, 4, 4, nullptr);
  {
    // The inner scope deselects and deletes this pen before the mapping changes and the second pen
    // is made.
    Selected pen(c.dc, CreatePen(PS_SOLID, 0, kInk));
    MoveToEx(c.dc, 0, 1, nullptr);
    // Logical y 1 is device y 4 at this scale.
    LineTo(c.dc, 3, 1);
  }
  SetMapMode(c.dc, MM_TEXT);  // GetPixel takes logical coordinates
  int rows = 0;
  for (int y = 0; y < 12; ++y)
    if (c.At(2, y) == kInk) ++rows;
  // Column 2 is scanned from top to bottom, so the count is the line's thickness in device pixels.
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(c.At(2, 4), kInk);
  // A width-1 pen scales with the mapping: four pixels here.
  c.Clear(RGB(255, 255, 255));
  SetMapMode(c.dc, MM_ANISOTROPIC);
  // Set again because the switch to MM_TEXT for reading put the DC back to one pixel per unit.
  SetWindowExtEx(c.dc, 1, 1, nullptr);
  SetViewportExtEx(c.dc, 4, 4, nullptr);
  Selected pen(c.dc, CreatePen(PS_SOLID, 1, kInk));
  MoveToEx(c.dc, 0, 1, nullptr);
  LineTo(c.dc, 3, 1);
  SetMapMode(c.dc, MM_TEXT);
  rows = 0;
  for (int y = 0; y < 12; ++y)
    if (c.At(6, y) == kInk) ++rows;
  EXPECT_EQ(rows, 4);
}

TEST(GdiPixels, DottedPenOfWidthThreeIsSolid) {
  HPEN wide = CreatePen(PS_DOT, 3, kInk);
  LOGPEN lp{};
  // The pen is created without an error, and its stored style shows that the dots were replaced by
  // a solid line.
  ASSERT_EQ(GetObjectW(wide, sizeof(lp), &lp), (int)sizeof(lp));
  EXPECT_EQ(lp.lopnStyle & PS_STYLE_MASK, (UINT)PS_SOLID);
  GdiCanvas c(30, 9);
  {
    // Takes over the pen and deletes it at the closing brace, so wide must not be used after that.
    Selected pen(c.dc, wide);
    MoveToEx(c.dc, 2, 2, nullptr);
    LineTo(c.dc, 28, 2);
  }
  // Leaves out the ends, where the shape of a wide line's cap decides which pixels are set.
  for (int x = 3; x < 27; ++x) EXPECT_EQ(c.At(x, 2), kInk) << x;
  // The thin dotted pen leaves gaps, filled with the background colour when opaque.
  SetBkMode(c.dc, TRANSPARENT);
  Selected thin(c.dc, CreatePen(PS_DOT, 1, kInk));
  MoveToEx(c.dc, 0, 6, nullptr);
  LineTo(c.dc, 30, 6);
  std::string row = c.Row(6, kInk);
  // Both ink and gaps must occur in the row, and the missing '?' shows that no third colour was
  // mixed in.
  EXPECT_NE(row.find('#'), std::string::npos);
  EXPECT_NE(row.find('.'), std::string::npos);
  EXPECT_EQ(row.find('?'), std::string::npos);
}

TEST(GdiPixels, XorCursorTwiceRestoresTheImage) {
  GdiCanvas c(16, 12);
  // Each pixel gets a colour made from its own position, so a shifted or partly restored block
  // would show. The largest values, 240, 220 and 120, fit in a byte.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) SetPixel(c.dc, x, y, RGB(x * 16, y * 20, (x ^ y) * 8));
  std::vector<BYTE> before = c.Bytes();
  // A cursor bitmap blitted with SRCINVERT.
  GdiCanvas cursor(5, 5);
  cursor.Clear(RGB(0, 0, 0));
  Selected pen(cursor.dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
  // Draws a white plus on black. The lines run to 5, outside the 5 x 5 bitmap, because LineTo
  // omits its end pixel. White inverts what it is combined with and black leaves it alone.
  MoveToEx(cursor.dc, 2, 0, nullptr);
  LineTo(cursor.dc, 2, 5);
  MoveToEx(cursor.dc, 0, 2, nullptr);
  LineTo(cursor.dc, 5, 2);
  BitBlt(c.dc, 3, 3, 5, 5, cursor.dc, 0, 0, SRCINVERT);
  EXPECT_NE(c.Bytes(), before);
  // Canvas (5, 3) lies under the cursor's pixel (2, 0), on the upright bar. Its colour (80, 60,
  // 48) therefore becomes (175, 195, 207).
  COLORREF under = RGB(5 * 16, 3 * 20, (5 ^ 3) * 8);
  EXPECT_EQ(c.At(5, 3), RGB(255 - GetRValue(under), 255 - GetGValue(under), 255 - GetBValue(under)));
  // Combining with the same source a second time cancels the first, since (d ^ s) ^ s is d.
  BitBlt(c.dc, 3, 3, 5, 5, cursor.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(c.Bytes(), before);
  // The same with a pen under R2_XORPEN, clipped at the bitmap's edge.
  SetROP2(c.dc, R2_XORPEN);
  Selected xpen(c.dc, CreatePen(PS_SOLID, 2, RGB(0x5A, 0xA5, 0xFF)));
  // Line and rectangle overlap and both leave the 16-pixel canvas. The second pass must touch
  // exactly the pixels of the first, so clipping may not shift the shape. The rectangle's fill
  // goes through the same operation, so it cancels too.
  for (int i = 0; i < 2; ++i) {
    MoveToEx(c.dc, -3, 6, nullptr);
    LineTo(c.dc, 20, 6);
    Rectangle(c.dc, 10, 1, 18, 9);
  }
  EXPECT_EQ(c.Bytes(), before);
}

TEST(GdiPixels, RasterOperationsTable) {
  // The operations work on each colour channel by bits. For SRCAND, 0xF0 & 0x3C is 0x30 and 0x0F &
  // 0x3C is 0x0C. DSTINVERT, BLACKNESS and WHITENESS do not depend on the source, whose colour is
  // there to show that.
  struct Case {
    DWORD rop;
    COLORREF src, dst, expect;
  } cases[] = {
      {SRCCOPY, RGB(1, 2, 3), RGB(200, 100, 50), RGB(1, 2, 3)},
      {SRCAND, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0x3C, 0x3C), RGB(0x30, 0x0C, 0x3C)},
      {SRCPAINT, RGB(0xF0, 0x0F, 0x00), RGB(0x0C, 0x30, 0x3C), RGB(0xFC, 0x3F, 0x3C)},
      {SRCINVERT, RGB(0xFF, 0x0F, 0x00), RGB(0x0F, 0x0F, 0x3C), RGB(0xF0, 0x00, 0x3C)},
      {DSTINVERT, RGB(1, 2, 3), RGB(0x10, 0x20, 0x30), RGB(0xEF, 0xDF, 0xCF)},
      {NOTSRCCOPY, RGB(0x10, 0x20, 0x30), RGB(0, 0, 0), RGB(0xEF, 0xDF, 0xCF)},
      {BLACKNESS, RGB(1, 2, 3), RGB(9, 9, 9), RGB(0, 0, 0)},
      {WHITENESS, RGB(1, 2, 3), RGB(9, 9, 9), RGB(255, 255, 255)},
  };
  for (const Case& k : cases) {
    // Fresh canvases for every case, so no result depends on the one before.
    GdiCanvas src(2, 2), dst(2, 2);
    src.Clear(k.src);
    dst.Clear(k.dst);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, k.rop));
    EXPECT_EQ(dst.At(1, 1), k.expect) << std::hex << k.rop;
  }
  // PATCOPY uses the selected brush.
  GdiCanvas dst(3, 3);
  Selected brush(dst.dc, CreateSolidBrush(kInk));
  // Fills the single pixel (1, 1), so its white neighbours in the row show that the size was
  // respected.
  PatBlt(dst.dc, 1, 1, 1, 1, PATCOPY);
  EXPECT_EQ(dst.Row(1, kInk), ".#.");
}

TEST(GdiPixels, ClipRegionLimitsFills) {
  GdiCanvas c(8, 6);
  HRGN clip = CreateRectRgn(2, 1, 5, 4);
  // The return value names the shape of the clip: one rectangle is simple.
  EXPECT_EQ(SelectClipRgn(c.dc, clip), SIMPLEREGION);
  DeleteObject(clip);  // the DC keeps its own copy
  RECT all{0, 0, 8, 6};
  HBRUSH ink = CreateSolidBrush(kInk);
  FillRect(c.dc, &all, ink);
  // Outside the clip GetPixel answers CLR_INVALID.
  EXPECT_EQ(c.At(0, 0), CLR_INVALID);
  // GetClipRgn copies into a region that must already exist, so an empty one is made first. It
  // answers 1 when a clip is set.
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc, saved), 1);
  // The clip has to go before the rows are read, or the pixels outside it would answer
  // CLR_INVALID.
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.Row(0, kInk), "........");
  EXPECT_EQ(c.Row(1, kInk), "..###...");
  EXPECT_EQ(c.Row(3, kInk), "..###...");
  EXPECT_EQ(c.Row(4, kInk), "........");
  RECT box;
  SelectClipRgn(c.dc, saved);
  // The saved region brings back the same limits, with 5 and 4 as excluded right and bottom edges.
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 4);
  DeleteObject(saved);
  // Excluding a rectangle makes the clip complex; removing the clip opens the whole bitmap.
  c.Clear(RGB(255, 255, 255));
  // Takes the single pixel (3, 2) out of the 3 x 3 clip, which leaves a ring, and so row 2 gets
  // ink on both sides of a gap. The clear above ran under the restored clip, which was enough
  // because nothing outside it had been painted.
  EXPECT_EQ(ExcludeClipRect(c.dc, 3, 2, 4, 3), COMPLEXREGION);
  FillRect(c.dc, &all, ink);
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.Row(2, kInk), "..#.#...");
  FillRect(c.dc, &all, ink);
  EXPECT_EQ(c.Row(5, kInk), "########");
  DeleteObject(ink);
}

TEST(GdiPixels, SaveAndRestoreState) {
  GdiCanvas c(4, 4);
  SetTextColor(c.dc, RGB(1, 2, 3));
  // SaveDC returns the level that RestoreDC needs to come back to this state.
  int saved = SaveDC(c.dc);
  SetTextColor(c.dc, RGB(9, 9, 9));
  IntersectClipRect(c.dc, 0, 0, 1, 1);
  SetViewportOrgEx(c.dc, 2, 2, nullptr);
  EXPECT_TRUE(RestoreDC(c.dc, saved));
  EXPECT_EQ(GetTextColor(c.dc), RGB(1, 2, 3));
  POINT org;
  GetViewportOrgEx(c.dc, &org);
  EXPECT_EQ(org.x, 0);
  // (3, 3) lies outside the 1 x 1 clip and would be shifted off the bitmap by the origin (2, 2),
  // so this write works only if both were undone.
  SetPixel(c.dc, 3, 3, kInk);
  EXPECT_EQ(c.At(3, 3), kInk);
  // No state was saved at level 5, so the call fails.
  EXPECT_FALSE(RestoreDC(c.dc, 5));
}

TEST(GdiPixels, StockObjectsSurviveDeleteAndSelectReturnsOld) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success but does nothing; the handle still names a brush
  // afterwards.
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), (DWORD)OBJ_BRUSH);
  GdiCanvas c(2, 2);
  HBRUSH b = CreateSolidBrush(kInk);
  HGDIOBJ old = SelectObject(c.dc, b);
  // A new DC starts with the white stock brush, so that is what the first selection returns.
  EXPECT_EQ(old, white);
  EXPECT_FALSE(DeleteObject(b));  // selected objects stay
  // Selecting the old brush back returns b and frees it, which is what lets the next delete
  // succeed. The delete after that fails because the handle is gone.
  EXPECT_EQ(SelectObject(c.dc, old), (HGDIOBJ)b);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(DeleteObject(b));
  EXPECT_EQ(SelectObject(c.dc, nullptr), nullptr);
}

TEST(GdiPixels, BitmapObjectReportsSizeAndDepth) {
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, 7, 3);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(b, sizeof(bm), &bm), (int)sizeof(bm));
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 3);
  // The bitmap takes the depth of the screen DC.
  EXPECT_EQ(bm.bmBitsPixel, 32);
  DeleteObject(b);
  // A memory DC still holding its default bitmap makes monochrome ones.
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);
  GetObjectW(mono, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(mono);
  // Sizes beyond any page are refused, not allocated.
  EXPECT_EQ(CreateCompatibleBitmap(screen, 100000, 100000), nullptr);
  EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
  DeleteDC(mem);
  DeleteDC(screen);
}

TEST(GdiPixels, DibRowsRoundTrip) {
  // A 2 x 2 bottom-up 24-bit DIB: rows padded to four bytes.
  const BYTE bits[] = {255, 0, 0, 0, 255, 0, 0, 0,    // bottom row: blue, green
                       0, 0, 255, 255, 255, 255, 0, 0};  // top row: red, white
  BITMAPINFO bi{};
  // A positive height means bottom-up rows. A row has 6 bytes of pixels and 2 of padding, and each
  // pixel is stored blue first, so {255, 0, 0} is blue.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // CBM_INIT has the new bitmap filled from bits; without that flag the data would be ignored.
  HBITMAP b = CreateDIBitmap(nullptr, &bi.bmiHeader, CBM_INIT, bits, &bi, DIB_RGB_COLORS);
  ASSERT_NE(b, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, b);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mem, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0, 255, 0));
  // x 2 is just past the 2-pixel width, and reading there gives CLR_INVALID instead of a colour.
  EXPECT_EQ(GetPixel(mem, 2, 0), CLR_INVALID);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(b);
}

TEST(GdiPixels, TransparentBltSkipsTheKeyAndStretches) {
  GdiCanvas src(2, 2), dst(4, 4);
  src.Clear(RGB(192, 192, 192));
  SetPixel(src.dc, 1, 1, kInk);
  // Each source pixel grows to a 2 x 2 block. The ink at (1, 1) lands on columns and rows 2 to 3,
  // and the grey key leaves the white destination as it was.
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, RGB(192, 192, 192)));
  EXPECT_EQ(dst.Row(0, kInk), "....");
  EXPECT_EQ(dst.Row(2, kInk), "..##");
  EXPECT_EQ(dst.Row(3, kInk), "..##");
}

TEST(GdiPixels, StretchBltScalesAndMirrors) {
  GdiCanvas src(2, 1), dst(4, 2);
  SetPixel(src.dc, 0, 0, kInk);
  // This mode drops or repeats pixels without blending, so the exact colour comparison holds.
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dst.Row(0, kInk), "##..");
  EXPECT_EQ(dst.Row(1, kInk), "##..");
  dst.Clear(RGB(255, 255, 255));
  // A width of -4 from x 3 runs over columns 3 down to 0, so source pixel 0 fills columns 3 and 2.
  StretchBlt(dst.dc, 3, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY);  // mirrored: the ink lands right
  EXPECT_EQ(dst.Row(0, kInk), "..##");
}

TEST(GdiPixels, PolygonAndRoundRectStayInsideTheirBox) {
  GdiCanvas c(10, 10);
  Selected pen(c.dc, CreatePen(PS_SOLID, 1, kInk));
  Selected brush(c.dc, CreateSolidBrush(kInk));
  // The right angle is at (1, 1), and the long side joins (7, 1) and (1, 7), so (7, 7) lies well
  // outside.
  POINT tri[3] = {{1, 1}, {7, 1}, {1, 7}};
  ASSERT_TRUE(Polygon(c.dc, tri, 3));
  EXPECT_EQ(c.At(2, 2), kInk);
  EXPECT_EQ(c.At(7, 7), RGB(255, 255, 255));
  c.Clear(RGB(255, 255, 255));
  // The box covers 1 to 8. The loop checks the excluded row and column 9, and the 4 x 4 corner
  // ellipse cuts off (1, 1).
  RoundRect(c.dc, 1, 1, 9, 9, 4, 4);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(c.At(9, i), RGB(255, 255, 255));
    EXPECT_EQ(c.At(i, 9), RGB(255, 255, 255));
  }
  EXPECT_EQ(c.At(1, 1), RGB(255, 255, 255));  // rounded corner
  EXPECT_EQ(c.At(5, 1), kInk);
  EXPECT_EQ(c.At(8, 5), kInk);
  // PolyPolyline draws each part; a part of one point fails the call.
  c.Clear(RGB(255, 255, 255));
  POINT pts[4] = {{0, 0}, {3, 0}, {0, 5}, {3, 5}};
  // Splits the four points into two lines, at rows 0 and 5. Each runs from x 0 to 3 and paints
  // three pixels, since its end stays blank.
  DWORD counts[2] = {2, 2};
  EXPECT_TRUE(PolyPolyline(c.dc, pts, counts, 2));
  EXPECT_EQ(c.Row(0, kInk), "###.......");
  EXPECT_EQ(c.Row(5, kInk), "###.......");
  // The counts still add up to four points, so it is the part with one point that makes the call
  // fail.
  DWORD bad[2] = {1, 3};
  EXPECT_FALSE(PolyPolyline(c.dc, pts, bad, 2));
}

TEST(GdiPixels, RegionsCombineCompareAndFill) {
  // CombineRgn writes into an existing region, so r is created empty to receive the results.
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), r = CreateRectRgn(0, 0, 0, 0);
  // The squares overlap from 2 to 4 on both axes, one rectangle. Their union below has steps and
  // is complex.
  EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), SIMPLEREGION);
  HRGN expect = CreateRectRgn(2, 2, 4, 4);
  EXPECT_TRUE(EqualRgn(r, expect));
  EXPECT_EQ(CombineRgn(r, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(r, 5, 5));
  // The second square's right edge 6 is excluded, so x 5 is inside and x 6 is not.
  EXPECT_FALSE(PtInRegion(r, 6, 5));
  EXPECT_EQ(CombineRgn(r, a, a, RGN_DIFF), NULLREGION);
  // Moves the region in place, from 2..4 to 0..2.
  OffsetRgn(expect, -2, -2);
  RECT box;
  GetRgnBox(expect, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 2);
  // An elliptic region excludes its right and bottom edges too.
  HRGN e = CreateEllipticRgn(0, 0, 4, 4);
  GetRgnBox(e, &box);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 4);
  // The corner of the bounding box lies outside the curve, although the box itself reaches it.
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  GdiCanvas c(6, 6);
  HBRUSH ink = CreateSolidBrush(kInk);
  FillRgn(c.dc, e, ink);
  EXPECT_EQ(c.Row(4, kInk), "......");
  EXPECT_EQ(c.At(1, 1), kInk);
  c.Clear(RGB(255, 255, 255));
  HRGN sq = CreateRectRgn(1, 1, 5, 5);
  // The one-pixel frame is drawn inside the region, on columns and rows 1 and 4, so the middle
  // stays white.
  FrameRgn(c.dc, sq, ink, 1, 1);
  EXPECT_EQ(c.Row(1, kInk), ".####.");
  EXPECT_EQ(c.Row(2, kInk), ".#..#.");
  // None of these is selected into a DC, so each can be deleted here.
  for (HGDIOBJ o : {(HGDIOBJ)a, (HGDIOBJ)b, (HGDIOBJ)r, (HGDIOBJ)expect, (HGDIOBJ)e, (HGDIOBJ)sq, (HGDIOBJ)ink})
    DeleteObject(o);
}

TEST(GdiPixels, FocusRectIsItsOwnInverse) {
  GdiCanvas c(8, 8);
  std::vector<BYTE> before = c.Bytes();
  RECT r{1, 1, 7, 6};
  // The dotted frame is combined by XOR, so drawing the same rectangle again removes it. A
  // different rectangle the second time would leave marks behind.
  DrawFocusRect(c.dc, &r);
  EXPECT_NE(c.Bytes(), before);
  EXPECT_EQ(c.At(3, 3), RGB(255, 255, 255));
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(c.Bytes(), before);
}

TEST(GdiPixels, SystemColourBrushesAndOleColours) {
  GdiCanvas c(3, 1);
  RECT r{0, 0, 1, 1};
  // A system colour index plus 1 can stand in for a brush handle; the 1 keeps index 0 from looking
  // like null.
  FillRect(c.dc, &r, (HBRUSH)(COLOR_BTNFACE + 1));
  EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNFACE));
  r = {1, 0, 2, 1};
  FillRect(c.dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
  EXPECT_EQ(c.At(1, 0), GetSysColor(COLOR_HIGHLIGHT));
  // The system's colour brushes are shared: deleting one reports success, yet the handle stays
  // usable.
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT)));
  EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_HIGHLIGHT)), (DWORD)OBJ_BRUSH);
  // The high bit marks a system colour index in the low byte: 0x18 is 24, COLOR_INFOBK.
  HBRUSH info = CreateSolidBrush(0x80000018u);
  r = {2, 0, 3, 1};
  FillRect(c.dc, &r, info);
  EXPECT_EQ(c.At(2, 0), GetSysColor(COLOR_INFOBK));
  DeleteObject(info);
  COLORREF out = 0;
  EXPECT_EQ(OleTranslateColor(0x80000017u, nullptr, &out), 0);
  EXPECT_EQ(out, GetSysColor(COLOR_INFOTEXT));
  // Index 255 names no system colour, so the translation returns an error code instead of 0.
  EXPECT_NE(OleTranslateColor(0x800000FFu, nullptr, &out), 0);
}

}  // namespace
