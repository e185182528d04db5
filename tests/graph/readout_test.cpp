// Windowless read-outs: the background fill, the anchor point for each rotation
// and alignment, and where the text lands.
#include <gtest/gtest.h>

#include "graph/CWindowlessReadOut.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "tests/platform/gdi_fixture.h"

using namespace GUILib;
using OWL::TPoint;
using OWL::TRect;

namespace {

// Any colour other than white would do, since InkBox finds the fill by comparing each pixel with
// the white canvas.
constexpr COLORREF kBack = RGB(210, 230, 250);

// Finds the smallest rectangle that holds every pixel unlike the background. Each hit counts as a
// one-pixel rectangle ending at x + 1 and y + 1, so right and bottom are exclusive and the result
// can be compared directly with a read-out's rect. With no hit the default TRect comes back, which
// the tests detect with IsEmpty.
TRect InkBox(const GdiCanvas& c, COLORREF background) {
  TRect box;
  bool any = false;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.At(x, y) != background) {
        // The first hit replaces the box instead of joining it, so the default rectangle takes no
        // part in the union and cannot pull the box towards the origin.
        box = any ? box | TRect(x, y, x + 1, y + 1) : TRect(x, y, x + 1, y + 1);
        any = true;
      }
  return box;
}

}  // namespace

TEST(CWindowlessReadOut, StartsEmpty) {
  CWindowlessReadOut r;
  EXPECT_TRUE(r.text.empty());
  EXPECT_TRUE(r.rect.IsNull());
  EXPECT_EQ(r.format.textAlign, UINT(TA_BOTTOM | TA_CENTER));
  EXPECT_EQ(r.format.bkMode, OPAQUE);
}

TEST(CWindowlessReadOut, AnchorFollowsRotationAndHorizontalAlignment) {
  struct Case {
    int orientation;
    UINT align;
    TPoint anchor;
  };
  // rect (10, 20, 50, 40): centre (30, 30).
  const Case cases[] = {
      {0, TA_CENTER, {30, 40}}, {0, TA_LEFT, {10, 40}},  {0, TA_RIGHT, {50, 40}},
      {1, TA_CENTER, {50, 30}}, {1, TA_LEFT, {50, 40}},  {1, TA_RIGHT, {50, 20}},
      {2, TA_CENTER, {10, 30}}, {2, TA_LEFT, {10, 20}},  {2, TA_RIGHT, {10, 40}},
      {3, TA_CENTER, {30, 20}}, {3, TA_LEFT, {50, 20}},  {3, TA_RIGHT, {10, 20}},
      {0, TA_BOTTOM, {10, 40}},                           // the vertical part does not move it
      {0, TA_BASELINE | TA_RIGHT, {50, 40}},
  };
  // The orientation picks the edge the text stands on: 0 bottom, 1 right, 2 left, 3 top. The
  // alignment then picks the place along that edge in reading direction. For orientation 1 the
  // text runs upwards, so left is the lower end (50, 40) and right the upper end (50, 20).
  for (const Case& k : cases) {
    CWindowlessReadOut r;
    r.rect = TRect(10, 20, 50, 40);
    r.format.orientation = k.orientation;
    r.format.textAlign = k.align;
    EXPECT_EQ(r.Anchor(), k.anchor) << k.orientation << " " << k.align;
  }
}

TEST(CWindowlessReadOut, AnEmptyOpaqueReadOutStillFillsItsRectangle) {
  GdiCanvas c(40, 30);
  OWL::TDC dc(c.dc);
  CWindowlessReadOut r;
  r.rect = TRect(5, 4, 25, 14);
  r.format.backColour = kBack;
  r.Draw(dc);
  // With exclusive right and bottom edges the fill covers x from 5 to 24 and y from 4 to 13, which
  // is why the two corner pixels read below are (5, 4) and (24, 13).
  EXPECT_EQ(InkBox(c, RGB(255, 255, 255)), r.rect);
  EXPECT_EQ(c.At(5, 4), kBack);
  EXPECT_EQ(c.At(24, 13), kBack);
  // Transparent: nothing at all.
  c.Clear(RGB(255, 255, 255));
  r.format.bkMode = TRANSPARENT;
  r.Draw(dc);
  EXPECT_TRUE(InkBox(c, RGB(255, 255, 255)).IsEmpty());
}

TEST(CWindowlessReadOut, BottomLeftTextStartsAtTheRectanglesBottomLeftCorner) {
  GdiCanvas c(160, 40);
  OWL::TDC dc(c.dc);
  CWindowlessReadOut r;
  r.rect = TRect(70, 2, 154, 20);
  r.format.textAlign = TA_BOTTOM;  // 8: left
  r.format.bkMode = TRANSPARENT;
  r.format.SetFont(dc, L"Arial", 0, false);
  r.text = L"x = 12.5 s";
  r.Draw(dc);
  TRect ink = InkBox(c, RGB(255, 255, 255));
  ASSERT_FALSE(ink.IsEmpty());
  // The limits leave a few pixels of play because glyphs do not fill their cell exactly. None of
  // these letters reaches below the baseline, so the ink ends somewhat above the rectangle's
  // bottom at 20.
  EXPECT_GE(ink.left, 70);
  EXPECT_LE(ink.left, 72);
  EXPECT_LE(ink.bottom, 20);
  EXPECT_GE(ink.bottom, 16);
  EXPECT_GE(ink.top, 2);
}

TEST(CWindowlessReadOut, RotatedTextStaysInsideItsRectangle) {
  struct Case {
    int orientation;
    bool tall;
  };
  // Orientations 1 and 2 run the text vertically, so they get the upright rectangle of 20 by 100;
  // the others get 100 by 20. Text drawn along the wrong axis would stick out.
  const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const Case& k : cases) {
    GdiCanvas c(120, 120);
    OWL::TDC dc(c.dc);
    CWindowlessReadOut r;
    r.format.orientation = k.orientation;
    r.format.SetFont(dc, L"Arial", 0, false);
    r.format.textAlign = TA_BOTTOM;
    r.format.bkMode = TRANSPARENT;
    r.rect = k.tall ? TRect(40, 10, 60, 110) : TRect(10, 40, 110, 60);
    r.text = L"VO2 ml/min";
    r.Draw(dc);
    TRect ink = InkBox(c, RGB(255, 255, 255));
    ASSERT_FALSE(ink.IsEmpty()) << k.orientation;
    // The intersection equals the ink only when no pixel lies outside the rectangle.
    EXPECT_EQ(ink & r.rect, ink) << k.orientation << ": " << ink.left << "," << ink.top << " " << ink.right << ","
                                 << ink.bottom;
    EXPECT_EQ(ink.Height() > ink.Width(), k.tall) << k.orientation;
    // The picture is for looking at only; no expectation reads it back.
    const std::string path = ::testing::TempDir() + "readout_" + std::to_string(k.orientation) + ".png";
    win32::testhooks::WriteDcPng(c.dc, path.c_str());
  }
}
