/*
 * Checks bitmaps loaded from the module's PNG and SVG resources and the greying of disabled
 * glyphs. The fixture keeps GDI+ running around each test that draws or decodes. The loading tests
 * read pixels back and make sure that a failed load drops what an earlier one left. The greying
 * tests compare the colour matrix with expected numbers, then draw single pixels through it and
 * compare the results.
 */
#include "controls/GdiPlusBitmap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/win32/globalmem.h"
#include "platform/win32/module.h"

namespace {

// Finds the module this function was linked into, so resources are read from the binary that holds
// the tests.
HINSTANCE Self() { return win32::ModuleFromAddress(reinterpret_cast<const void*>(&Self)); }

class GdiPlusBitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  // GDI+ objects must be gone before the shutdown. Those in the test bodies are locals, which are
  // destroyed before TearDown runs.
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

Gdiplus::ARGB PixelOf(Gdiplus::Bitmap& b, int x, int y) {
  Gdiplus::Color c;
  EXPECT_EQ(b.GetPixel(x, y, &c), Gdiplus::Ok);
  return c.GetValue();
}

// Draws a 1 x 1 image of the colour greyed out onto a transparent canvas.
Gdiplus::ARGB GreyedOut(Gdiplus::PixelFormat format, Gdiplus::ARGB colour) {
  // The format matters as well as the colour, because sources with and without alpha are treated
  // differently.
  Gdiplus::Bitmap source(1, 1, format);
  source.SetPixel(0, 0, Gdiplus::Color(colour));
  Gdiplus::Bitmap canvas(1, 1, Gdiplus::PixelFormat32bppPARGB);
  {
    // The inner scope ends the Graphics before the canvas is read, so its drawing is finished by
    // then.
    Gdiplus::Graphics g(&canvas);
    EXPECT_EQ(GreyOutImageAttributes(g, &source, Gdiplus::Rect(0, 0, 1, 1)), Gdiplus::Ok);
  }
  return PixelOf(canvas, 0, 0);
}

}  // namespace

TEST_F(GdiPlusBitmaps, PngResourceDecodesAndKeepsItsBlock) {
  TGdiPlusBitmapResource png;
  ASSERT_TRUE(png.LoadFromResource(500, L"PNG", Self()));
  ASSERT_NE(png.Get(), nullptr);
  EXPECT_EQ(png.Get()->GetWidth(), 4u);
  EXPECT_EQ(png.Get()->GetHeight(), 3u);
  EXPECT_EQ(PixelOf(*png.Get(), 0, 0), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(*png.Get(), 3, 2), 0xFF0000FFu);
  // GDI+ may go on reading from an image's stream after decoding, so the memory behind it has to
  // stay allocated as long as the bitmap does.
  HGLOBAL first = png.Block();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(GlobalLock(first), nullptr);  // still allocated
  GlobalUnlock(first);

  // A second load frees the first block and bitmap before loading anew.
  ASSERT_TRUE(png.LoadFromResource(500, L"PNG", Self()));
  ASSERT_NE(png.Block(), nullptr);
  // The new block may get the old handle value again. Only when the values differ does a failing
  // lock show that the first block was freed.
  if (png.Block() != first) {
    EXPECT_EQ(GlobalLock(first), nullptr);
  }
}

TEST_F(GdiPlusBitmaps, FailedLoadsLeaveNoBitmapNorBlock) {
  TGdiPlusBitmapResource png;
  ASSERT_TRUE(png.LoadFromResource(500, L"PNG", Self()));
  struct Case {
    UINT id;
    LPCWSTR type;
  } cases[] = {
      {1005, L"PNG"},  // missing
      {500, L"SVG"},   // wrong type
      {502, L"PNG"},   // present but not an image GDI+ decodes
  };
  for (const Case& c : cases) {
    // A good load before each case means that the null bitmap and block below come from the
    // failure, not from an object that was empty anyway.
    ASSERT_TRUE(png.LoadFromResource(500, L"PNG", Self()));
    EXPECT_FALSE(png.LoadFromResource(c.id, c.type, Self())) << c.id;
    EXPECT_EQ(png.Get(), nullptr) << c.id;
    EXPECT_EQ(png.Block(), nullptr) << c.id;
  }
}

TEST_F(GdiPlusBitmaps, SvgRendersAtTheAskedSize) {
  TGdiPlusBitmapSVGResource svg;
  ASSERT_TRUE(svg.LoadFromResource(501, SIZE{20, 12}, Self()));
  ASSERT_NE(svg.Get(), nullptr);
  EXPECT_EQ(svg.Get()->GetWidth(), 20u);
  EXPECT_EQ(svg.Get()->GetHeight(), 12u);
  EXPECT_EQ(svg.Get()->GetPixelFormat(), Gdiplus::PixelFormat32bppPARGB);
  // The mask looks at alpha and green only: the centre must be opaque with full green, whatever
  // its red and blue.
  EXPECT_EQ(PixelOf(*svg.Get(), 10, 6) & 0xFF00FF00u, 0xFF00FF00u);

  // Failures drop the previous bitmap.
  EXPECT_FALSE(svg.LoadFromResource(501, SIZE{0, 16}, Self()));
  EXPECT_EQ(svg.Get(), nullptr);
  ASSERT_TRUE(svg.LoadFromResource(501, SIZE{16, 16}, Self()));
  EXPECT_FALSE(svg.LoadFromResource(501, SIZE{16, 0}, Self()));
  EXPECT_FALSE(svg.LoadFromResource(1005, SIZE{16, 16}, Self()));
  EXPECT_FALSE(svg.LoadFromResource(500, SIZE{16, 16}, Self()));  // a PNG is no SVG resource
  EXPECT_EQ(svg.Get(), nullptr);
}

// The module's command images (Settings, Run Calibration, Windows) render with
// something opaque in them.
TEST_F(GdiPlusBitmaps, CommandImagesRender) {
  for (UINT id : {820u, 821u, 822u}) {
    TGdiPlusBitmapSVGResource svg;
    ASSERT_TRUE(svg.LoadFromResource(id, SIZE{16, 16}, Self())) << id;
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) opaque += (PixelOf(*svg.Get(), x, y) >> 24) == 0xFF;
    // More than 16 of the 256 pixels must be fully opaque, which an image that loads but draws
    // nothing would not reach.
    EXPECT_GT(opaque, 16) << id;
  }
}

// Rows 0 to 2 weigh the red, green and blue that go in, and row 4 is added to the result. Equal
// weights in every row turn any colour to grey, with blue a little stronger, and the 0.4 lightens
// it. Alpha passes unchanged.
TEST(DisabledGlyph, MatrixValues) {
  const Gdiplus::ColorMatrix& m = DisabledGlyphMatrix();
  for (int row = 0; row < 3; ++row) {
    EXPECT_NEAR(m.m[row][0], 0.2228831, 1e-6);
    EXPECT_EQ(m.m[row][0], m.m[row][1]);
    EXPECT_NEAR(m.m[row][2], 0.2462646, 1e-6);
    EXPECT_EQ(m.m[row][3], 0.0f);
    EXPECT_EQ(m.m[row][4], 0.0f);
  }
  EXPECT_EQ(m.m[3][3], 1.0f);
  EXPECT_EQ(m.m[4][0], 0.4f);
  EXPECT_EQ(m.m[4][2], 0.4f);
  EXPECT_EQ(m.m[4][3], 0.0f);
  EXPECT_EQ(m.m[4][4], 1.0f);
}

TEST_F(GdiPlusBitmaps, GreyOutColours) {
  // White gives 3 × 0.2228831 + 0.4, about 1.07, which is clipped to full. Black keeps only the
  // offset, 0.4 × 255 = 102, or 0x66.
  EXPECT_EQ(GreyedOut(Gdiplus::PixelFormat32bppPARGB, 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(GreyedOut(Gdiplus::PixelFormat32bppPARGB, 0xFF000000u), 0xFF666666u);

  // The classic glyph background vanishes from an image without alpha only.
  EXPECT_EQ(GreyedOut(Gdiplus::PixelFormat24bppRGB, 0xFFC0C0C0u) >> 24, 0u);
  Gdiplus::ARGB grey = GreyedOut(Gdiplus::PixelFormat32bppPARGB, 0xFFC0C0C0u);
  EXPECT_EQ(grey >> 24, 0xFFu);
  // Each channel is 192, so the sum is about 2.259. Red and green become 255 × (0.2228831 × 2.259
  // + 0.4), about 230, and blue about 244. A difference of 1 is allowed for rounding inside GDI+.
  const double sum = 3 * 192 / 255.0;
  const int redGreen = int(std::lround(255 * (0.2228831 * sum + 0.4)));
  const int blue = int(std::lround(255 * std::min(1.0, 0.2462646 * sum + 0.4)));
  EXPECT_NEAR(int((grey >> 16) & 0xFF), redGreen, 1);
  EXPECT_NEAR(int((grey >> 8) & 0xFF), redGreen, 1);
  EXPECT_NEAR(int(grey & 0xFF), blue, 1);
}
