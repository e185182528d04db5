// The framework's drawing classes: rectangles, selection and restoring of GDI
// objects, owned and borrowed handles.
#include <gtest/gtest.h>

#include "platform/owl/dc.h"
#include "tests/platform/gdi_fixture.h"

using namespace OWL;

TEST(OwlTRect, UnionIntersectionAndEmptiness) {
  struct Case {
    TRect a, b, either, both;
  };
  // The intersection takes the larger left and top and the smaller right and bottom: the first
  // pair gives 5, 5, 10, 8. Where nothing is shared the result is the all-zero rectangle. The last
  // row has no width and a bottom above its top, and also counts as empty.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 8}, {0, 0, 20, 10}, {5, 5, 10, 8}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, {}},
      {{0, 0, 10, 10}, {3, 8, 3, 20}, {0, 0, 10, 10}, {}},  // an empty one adds nothing
      {{5, 9, 5, 2}, {1, 1, 2, 2}, {1, 1, 2, 2}, {}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.a | k.b, k.either);
    EXPECT_EQ(k.a & k.b, k.both);
  }
  TRect r(1, 2, 4, 8);
  EXPECT_EQ(r.Width(), 3);
  EXPECT_EQ(r.Height(), 6);
  EXPECT_TRUE(r.Contains(TPoint(1, 2)));
  EXPECT_FALSE(r.Contains(TPoint(4, 2)));  // the right edge is outside
  // Works on a copy, since the calls are chained on the object itself. Offset gives 2, 3, 5, 9,
  // then Inflate moves only the left and right edges outwards.
  EXPECT_EQ(TRect(r).Offset(1, 1).Inflate(1, 0), TRect(1, 3, 6, 9));
}

TEST(OwlTDC, PutsBackTheFirstObjectOfEachKind) {
  GdiCanvas c(8, 8);
  HGDIOBJ pen0 = GetCurrentObject(c.dc, OBJ_PEN), brush0 = GetCurrentObject(c.dc, OBJ_BRUSH);
  // Declared outside the inner block so that they outlive the TDC: it must put the old objects
  // back before these are deleted.
  TPen red(TColor(255, 0, 0)), blue(TColor(0, 0, 255));
  TBrush green(TColor(0, 255, 0));
  {
    TDC dc(c.dc);
    dc.SelectObject(red);
    dc.SelectObject(blue);
    dc.SelectObject(green);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), blue.GetHandle());
    // Two pens were selected, but the one that returns is the pen from before the first, not red.
    // The brush has its own saved object and stays green.
    dc.RestorePen();
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen0);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), green.GetHandle());
  }
  // Nobody restored the brush explicitly; the TDC's destructor did.
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), brush0);  // the borrowed DC is left as found
}

TEST(OwlTDC, MemoryDcDrawsIntoItsBitmap) {
  TMemoryDC mem;
  TBitmap bitmap(mem, 6, 4);
  EXPECT_EQ(bitmap.Size(), TSize(6, 4));
  mem.SelectObject(bitmap);
  mem.FillRect(TRect(0, 0, 6, 4), TBrush(TColor::White));
  TPen pen(TColor(0, 0, 0), 0);
  mem.SelectObject(pen);
  mem.MoveTo(0, 1);
  // LineTo leaves out its end point, so drawing to x = 6 colours pixels 0 to 5. Pixel 5 is black,
  // and the row below keeps the white fill.
  mem.LineTo(6, 1);
  EXPECT_EQ(mem.GetPixel(5, 1), TColor::Black.GetValue());
  EXPECT_EQ(mem.GetPixel(5, 2), TColor::White.GetValue());
  // The pen and bitmap are destroyed before mem, being declared after it, so they have to be
  // deselected while they still exist.
  mem.RestoreObjects();
}

TEST(OwlTColor, SystemColoursAreLookedUpWhenUsed) {
  TColor window = TColor::Sys(COLOR_WINDOW);
  // The colour keeps a marker for the system entry, and GetValue turns it into the current RGB
  // value.
  EXPECT_TRUE(window.IsSysColor());
  EXPECT_EQ(window.GetValue(), COLORREF(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(TColor(1, 2, 3).GetValue(), RGB(1, 2, 3));
  EXPECT_EQ(TColor(RGB(9, 8, 7)).Blue(), 7);
}
