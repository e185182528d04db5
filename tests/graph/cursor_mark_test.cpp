// The cursor mark: the module's bitmap inverted onto the DC with its hotspot on
// the point; a second draw at the same place restores the image.
#include <gtest/gtest.h>

#include <limits>

#include "graph/CCursor.h"
#include "graph/DataPlotXY.h"
#include "graph/GridPlot.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "tests/graph/PlotFakes.h"
#include "tests/platform/gdi_fixture.h"

using namespace GUILib;
using OWL::TPoint;
using OWL::TRect;

namespace {

CBitmapCursor GraphCursor() { return CBitmapCursor(nullptr, kGraphCursorBitmap, TPoint(8, 8)); }

}  // namespace

TEST(CBitmapCursor, InvertsTheBitmapAroundItsHotspot) {
  GdiCanvas c(32, 32);
  OWL::TDC dc(c.dc);
  CBitmapCursor mark = GraphCursor();
  EXPECT_FALSE(mark.IsShown());
  mark.SetPoint(TPoint(12, 14));
  mark.Draw(dc);
  // The bitmap's white pixels turn white into black; everything else stays.
  OWL::TBitmap bitmap(win32::ModuleFromAddress(reinterpret_cast<const void*>(&GraphCursor)),
                      MAKEINTRESOURCEW(kGraphCursorBitmap));
  ASSERT_TRUE(bitmap.IsValid());
  EXPECT_EQ(bitmap.Size(), OWL::TSize(16, 16));
  OWL::TMemoryDC mem;
  mem.SelectObject(bitmap);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int bx = x - 4, by = y - 6;
      bool inside = bx >= 0 && bx < 16 && by >= 0 && by < 16;
      COLORREF expected = inside && mem.GetPixel(bx, by) == RGB(255, 255, 255) ? RGB(0, 0, 0) : RGB(255, 255, 255);
      ASSERT_EQ(c.At(x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(c.At(12, 14), RGB(0, 0, 0));  // the hotspot pixel itself is marked
  EXPECT_EQ(c.At(12, 10), RGB(0, 0, 0));  // and the ring around it
  EXPECT_EQ(c.At(12, 12), RGB(255, 255, 255));
}

TEST(CBitmapCursor, DrawnTwiceAtOnePlaceLeavesTheImageAsItWas) {
  GdiCanvas c(40, 30);
  OWL::TDC dc(c.dc);
  // Something to draw over: a trace and a grid.
  plottest::FakeScale s;
  s.firstTick = 0;
  s.spacing = 5;
  GridPlot grid(&s, &s, 0xF0CAA6, kGridDots);
  grid.Draw(dc, TRect(0, 0, 40, 30));
  DataPlotXY plot(&s, &s);
  plot.SetDrawStyle(0, kDrawStyleLines, 1);
  plot.FindLayer(0)->colour = RGB(0, 0, 255);
  const std::vector<float> x{0, 20, 39}, y{29, 5, 20};
  plot.Draw(dc, TRect(0, 0, 40, 30), x, y);
  const std::vector<BYTE> before = c.Bytes();

  CBitmapCursor mark = GraphCursor();
  mark.SetPoint(TPoint(20, 5));
  mark.Draw(dc);
  EXPECT_NE(c.Bytes(), before);
  mark.Draw(dc);
  EXPECT_EQ(c.Bytes(), before);
  // Partly outside the bitmap, too.
  mark.SetPoint(TPoint(2, 28));
  mark.Draw(dc);
  mark.Draw(dc);
  EXPECT_EQ(c.Bytes(), before);
}

TEST(CBitmapCursor, AMoveToTheSamePointErasesAndDrawsAgain) {
  GdiCanvas c(24, 24);
  OWL::TDC dc(c.dc);
  CBitmapCursor mark = GraphCursor();
  mark.SetPoint(TPoint(10, 10));
  mark.Draw(dc);
  const std::vector<BYTE> shown = c.Bytes();
  mark.SetShown(true);
  // The graph's mouse move: erase the shown mark, move it, draw it.
  if (mark.IsShown()) mark.Draw(dc);
  mark.SetPoint(TPoint(10, 10));
  mark.Draw(dc);
  EXPECT_EQ(c.Bytes(), shown);
}

TEST(CBitmapCursor, AMissingBitmapDrawsNothing) {
  GdiCanvas c(24, 24);
  OWL::TDC dc(c.dc);
  const std::vector<BYTE> before = c.Bytes();
  CBitmapCursor mark(nullptr, 4321, TPoint(8, 8));
  mark.SetPoint(TPoint(10, 10));
  mark.Draw(dc);
  EXPECT_EQ(c.Bytes(), before);
}

TEST(PlotPicture, TraceGridAndCursorWrittenAsPng) {
  GdiCanvas c(120, 80);
  OWL::TDC dc(c.dc);
  SetBkMode(c.dc, TRANSPARENT);
  plottest::FakeScale sx(10, 0), sy(-6, -12);  // x 0..12, y 12 (top) .. 0 (bottom at 72)
  sx.firstTick = 0;
  sx.spacing = 20;
  sx.highest = 120;
  sy.firstTick = 72;
  sy.spacing = -12;
  sy.highest = 80;
  GridPlot grid(&sx, &sy, 0xF0CAA6);
  grid.Draw(dc, TRect(0, 0, 120, 80));
  DataPlotXY plot(&sx, &sy);
  plot.SetDrawStyle(0, kDrawStyleLines, 0);
  plot.SetDrawStyle(1, kDrawStylePoints, 2);
  plot.FindLayer(0)->colour = RGB(255, 0, 0);
  plot.FindLayer(1)->colour = RGB(0, 0, 160);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> x{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, y{2, 4, 3, 7, nan, 8, 9, 6, 10, 5, 4};
  plot.Draw(dc, TRect(0, 0, 120, 80), x, y);
  CBitmapCursor mark = GraphCursor();
  mark.SetPoint(TPoint(70, 18));  // the point (7, 9)
  mark.Draw(dc);
  const std::string path = ::testing::TempDir() + "plot_objects.png";
  EXPECT_TRUE(win32::testhooks::WriteDcPng(c.dc, path.c_str()));
  EXPECT_EQ(c.At(70, 18), RGB(0, 0, 160) ^ 0xFFFFFF);  // the point's colour, inverted by the hotspot
}
