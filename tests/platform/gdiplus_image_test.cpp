// GDI+ stand-in: bitmaps, locking, fills and images drawn through attributes.
#include <cmath>

#include "platform/win32/gdiplus.h"
#include "platform/win32/gdisurface.h"
#include "tests/platform/gdi_fixture.h"

namespace {

using namespace Gdiplus;

// The grey-out matrix of the disabled glyphs.
ColorMatrix GreyMatrix() {
  const double pi = std::acos(-1.0);
  // About 0.2229 for red and green, and 0.2463 for blue below. The three colour rows are equal, so
  // each output channel is the sum of the inputs times its factor, plus the 0.4 offset of the last
  // row. Black therefore becomes 0.4 x 255 = 102.
  float a = (float)(0.4 * std::cos(38 * pi / 180) * std::cos(45 * pi / 180));
  float c = (float)(0.4 * std::sin(38 * pi / 180));
  return ColorMatrix{{{a, a, c, 0, 0}, {a, a, c, 0, 0}, {a, a, c, 0, 0}, {0, 0, 0, 1, 0}, {0.4f, 0.4f, 0.4f, 0, 1}}};
}

// Builds the attributes for an image of the given format. Outside PARGB, light grey is first
// remapped to a colour with alpha 0; the matrix passes alpha through unchanged, so these pixels
// stay transparent despite the 0.4 added to their colour.
ImageAttributes GreyOut(PixelFormat format) {
  ImageAttributes ia;
  if (format != PixelFormat32bppPARGB) {
    ColorMap map{Color(0xFFC0C0C0u), Color(0u)};
    ia.SetRemapTable(1, &map);
  }
  ColorMatrix m = GreyMatrix();
  ia.SetColorMatrix(&m);
  return ia;
}

// Starts GDI+ before a test and shuts it down afterwards. The tests keep their GDI+ objects as
// locals, so these are gone before TearDown runs.
struct GdiplusTest : ::testing::Test {
  void SetUp() override {
    GdiplusStartupInput in;
    ASSERT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  }
  void TearDown() override { GdiplusShutdown(token); }
  ULONG_PTR token = 0;
};

TEST_F(GdiplusTest, GreyOutGivesTheMatrixValues) {
  // Colour cases: input, expected output from the rules (remap, matrix, clamp, round).
  ColorMatrix m = GreyMatrix();
  // Works out the result apart from the drawing code. For 192 grey the sum is 2.2588: red and
  // green give 0.9034 x 255, rounded to 230, and blue gives 0.9563 x 255, rounded to 244.
  auto expect = [&](BYTE r, BYTE g, BYTE b) {
    float sum = r / 255.0f + g / 255.0f + b / 255.0f;
    auto ch = [&](float k) { return (BYTE)std::floor(std::min(1.0f, sum * k + 0.4f) * 255.0f + 0.5f); };
    return RGB(ch(m.m[0][0]), ch(m.m[0][1]), ch(m.m[0][2]));
  };
  struct Case {
    BYTE r, g, b;
    COLORREF want;
  } cases[] = {
      {255, 255, 255, RGB(255, 255, 255)},  // every channel above 1 is clipped
      {0, 0, 0, RGB(102, 102, 102)},
      {192, 192, 192, expect(192, 192, 192)},  // PARGB: no remap, light grey
      {255, 0, 0, expect(255, 0, 0)},
      {10, 200, 30, expect(10, 200, 30)},
  };
  Bitmap src(5, 1, PixelFormat32bppPARGB);
  for (int i = 0; i < 5; ++i) src.SetPixel(i, 0, Color(cases[i].r, cases[i].g, cases[i].b));
  GdiCanvas c(5, 1);
  Graphics g(c.dc);
  ImageAttributes ia = GreyOut(src.GetPixelFormat());
  // Source and target are the same size, so no scaling mixes neighbouring pixels and each case can
  // be read back from its own column.
  ASSERT_EQ(g.DrawImage(&src, Rect(0, 0, 5, 1), 0, 0, 5, 1, UnitPixel, &ia), Ok);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.At(i, 0), cases[i].want) << i;
  EXPECT_EQ(c.At(1, 0), RGB(102, 102, 102));
}

TEST_F(GdiplusTest, RemapMakesClassicGreyTransparentOnlyForOpaqueFormats) {
  // A 24-bit image from a GDI bitmap: the light grey disappears.
  GdiCanvas glyph(2, 1);
  SetPixel(glyph.dc, 0, 0, RGB(192, 192, 192));
  SetPixel(glyph.dc, 1, 0, RGB(0, 0, 0));
  // GDI+ requires that a bitmap handed to FromHBITMAP isn't selected into a DC. It is selected
  // again afterwards, which restores the state that the canvas started with.
  SelectObject(glyph.dc, glyph.old);
  std::unique_ptr<Bitmap> b(Bitmap::FromHBITMAP(glyph.bmp, nullptr));
  glyph.old = SelectObject(glyph.dc, glyph.bmp);
  ASSERT_EQ(b->GetLastStatus(), Ok);
  EXPECT_NE(b->GetPixelFormat(), PixelFormat32bppPARGB);
  GdiCanvas c(2, 1);
  // On blue a transparent pixel can be told from a drawn grey one. The PARGB check below relies on
  // pixel 0 still being blue after the first image.
  c.Clear(RGB(0, 0, 255));
  Graphics g(c.dc);
  ImageAttributes ia = GreyOut(b->GetPixelFormat());
  g.DrawImage(b.get(), Rect(0, 0, 2, 1), 0, 0, 2, 1, UnitPixel, &ia);
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(c.At(1, 0), RGB(102, 102, 102));
  // The same grey in a PARGB image is drawn.
  Bitmap p(1, 1, PixelFormat32bppPARGB);
  p.SetPixel(0, 0, Color(192, 192, 192));
  ImageAttributes pa = GreyOut(p.GetPixelFormat());
  g.DrawImage(&p, Rect(0, 0, 1, 1), 0, 0, 1, 1, UnitPixel, &pa);
  EXPECT_NE(c.At(0, 0), RGB(0, 0, 255));
  // Red and green share one matrix factor and must match. Blue has a larger one, so it isn't
  // compared.
  EXPECT_EQ(GetRValue(c.At(0, 0)), GetGValue(c.At(0, 0)));
}

TEST_F(GdiplusTest, LockBitsRoundTripsAndPremultiplies) {
  Bitmap b(3, 2, PixelFormat32bppPARGB);
  BitmapData bd{};
  Rect r(0, 0, 3, 2);
  // The buffer takes straight alpha while the bitmap holds premultiplied pixels, so the written
  // values have to be converted by the time UnlockBits returns.
  ASSERT_EQ(b.LockBits(&r, ImageLockModeWrite, PixelFormat32bppARGB, &bd), Ok);
  // A second lock is refused while the first is open. It is given the same bd, whose Scan0 is used
  // next, so the refused call must leave that intact.
  EXPECT_EQ(b.LockBits(&r, ImageLockModeRead, PixelFormat32bppARGB, &bd), WrongState);
  auto* row = static_cast<BYTE*>(bd.Scan0);
  row[0] = 200;  // B
  row[1] = 100;  // G
  row[2] = 50;   // R
  row[3] = 128;  // A
  ASSERT_EQ(b.UnlockBits(&bd), Ok);
  ASSERT_EQ(b.LockBits(&r, ImageLockModeRead, PixelFormat32bppPARGB, &bd), Ok);
  row = static_cast<BYTE*>(bd.Scan0);
  EXPECT_EQ(row[3], 128);
  EXPECT_EQ(row[0], 100);  // 200 x 128 / 255, rounded
  b.UnlockBits(&bd);
  Color c;
  b.GetPixel(0, 0, &c);
  EXPECT_EQ(c.GetA(), 128);
  // Premultiplying stores red as 50 x 128 / 255 = 25, and dividing back gives 49.8, so the round
  // trip may be off by one.
  EXPECT_NEAR(c.GetR(), 50, 1);
  // Covers columns 2 to 3 and rows 1 to 2 of a 3 x 2 image. A rectangle that sticks out is
  // refused, not cropped.
  Rect outside(2, 1, 2, 2);
  EXPECT_EQ(b.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &bd), InvalidParameter);
}

TEST_F(GdiplusTest, FillRectangleAndImagesOnImages) {
  Bitmap b(4, 4, PixelFormat32bppPARGB);
  Graphics g(&b);
  SolidBrush red(Color(255, 255, 0, 0));
  ASSERT_EQ(g.FillRectangle(&red, 1, 1, 2, 2), Ok);
  Color px;
  b.GetPixel(1, 1, &px);
  EXPECT_EQ(px.GetValue(), 0xFFFF0000u);
  b.GetPixel(3, 3, &px);
  EXPECT_EQ(px.GetA(), 0);
  // Onto a DC at an offset, transparent pixels leave the DC alone.
  GdiCanvas c(6, 6);
  Graphics gd(c.dc);
  // Moves the red square to 3 to 4 in both directions; the image's clear corners fall on (2, 2)
  // and (5, 5).
  gd.DrawImage(&b, 2, 2);
  EXPECT_EQ(c.At(3, 3), RGB(255, 0, 0));
  EXPECT_EQ(c.At(2, 2), RGB(255, 255, 255));
  EXPECT_EQ(c.At(5, 5), RGB(255, 255, 255));
  // A translucent fill blends.
  SolidBrush blue(Color(128, 0, 0, 255));
  gd.FillRectangle(&blue, 0, 0, 1, 1);
  COLORREF blend = c.At(0, 0);
  // White keeps 127 / 255 of its red under an alpha of 128, while blue is full in both colours.
  EXPECT_NEAR(GetRValue(blend), 127, 1);
  EXPECT_EQ(GetBValue(blend), 255);
}

TEST_F(GdiplusTest, RecordedAndPreviewedLikeGdi) {
  auto scene = [](HDC dc) {
    // The GDI+ fills have to follow the DC's origin. Shifted by (2, 1), red covers x 3 to 8 and y
    // 2 to 5, and the veil x 6 to 11 and y 3 to 6. So (3, 2) is plain red and (7, 4) lies in the
    // overlap.
    SetViewportOrgEx(dc, 2, 1, nullptr);
    Graphics g(dc);
    SolidBrush red(Color(255, 200, 0, 0)), veil(Color(128, 0, 0, 255));
    g.FillRectangle(&red, 1, 1, 6, 4);
    g.FillRectangle(&veil, 4, 2, 6, 4);
    SetViewportOrgEx(dc, 0, 0, nullptr);
  };
  GdiCanvas direct(16, 10), played(16, 10);
  scene(direct.dc);
  // The frame is in hundredths of a millimetre: at 96 dpi, 16 pixels are 16 x 25.4 / 96 = 4.23 mm
  // and 10 pixels are 2.65 mm. Playing into 16 x 10 pixels then keeps the scale at 1:1.
  RECT frame{0, 0, 423, 265};  // 16 x 10 pixels
  HDC rec = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  scene(rec);
  HENHMETAFILE emf = CloseEnhMetaFile(rec);
  RECT all{0, 0, 16, 10};
  PlayEnhMetaFile(played.dc, emf, &all);
  DeleteEnhMetaFile(emf);
  EXPECT_EQ(played.At(3, 2), direct.At(3, 2));
  EXPECT_EQ(played.At(7, 4), direct.At(7, 4));
  EXPECT_EQ(played.At(0, 0), RGB(255, 255, 255));
  // Fixes the colour itself, since the comparisons above would also hold if both canvases were
  // blank.
  EXPECT_EQ(direct.At(3, 2), RGB(200, 0, 0));
  // On a preview a printer inch of GDI+ fill lands on a preview inch.
  HDC printer = CreateDCW(L"WINSPOOL", nullptr, nullptr, nullptr);
  GdiCanvas screen(200, 200);
  HDC preview = win32::gdi::CreatePreviewDC(screen.dc, printer);
  {
    Graphics g(preview);
    SolidBrush ink(Color(255, 0, 0, 0));
    // One inch is 300 printer units and 96 screen pixels here, so 300 to 600 becomes 96 to 192,
    // with 192 already outside.
    g.FillRectangle(&ink, 300, 300, 300, 300);
  }
  EXPECT_EQ(screen.At(96, 96), RGB(0, 0, 0));
  EXPECT_EQ(screen.At(191, 191), RGB(0, 0, 0));
  EXPECT_EQ(screen.At(192, 100), RGB(255, 255, 255));
  DeleteDC(preview);
  DeleteDC(printer);
}

TEST_F(GdiplusTest, DecodesPngAndRendersSvg) {
  // A PNG written by Cairo, read back through the memory constructor.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 0, 1, 0, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::vector<BYTE> png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* c, const unsigned char* d, unsigned int n) {
        // Cairo may hand over the PNG in several pieces, so each one is appended.
        static_cast<std::vector<BYTE>*>(c)->insert(static_cast<std::vector<BYTE>*>(c)->end(), d, d + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  Bitmap b(png.data(), png.size());
  ASSERT_EQ(b.GetLastStatus(), Ok);
  EXPECT_EQ(b.GetWidth(), 3u);
  EXPECT_EQ(b.GetHeight(), 2u);
  Color px;
  b.GetPixel(2, 1, &px);
  EXPECT_EQ(px.GetValue(), 0xFF00FF00u);
  const BYTE junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // A constructor can't return null, so a failed decode shows in the status. RenderSvgBitmap below
  // returns null instead.
  Bitmap bad(junk, sizeof junk);
  EXPECT_NE(bad.GetLastStatus(), Ok);

  const char svg[] = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                     "<rect x='0' y='0' width='5' height='10' fill='#0000ff'/></svg>";
  // The size leaves out the string's terminator. Whether the square drawing is stretched to 20 x
  // 16 or centred at 16 x 16, its blue half ends at x = 10, so column 2 is blue and column 18 is
  // clear in both cases.
  std::unique_ptr<Bitmap> r(RenderSvgBitmap(reinterpret_cast<const BYTE*>(svg), sizeof svg - 1, 20, 16));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetWidth(), 20u);
  EXPECT_EQ(r->GetPixelFormat(), PixelFormat32bppPARGB);
  r->GetPixel(2, 8, &px);
  EXPECT_EQ(px.GetValue(), 0xFF0000FFu);
  r->GetPixel(18, 8, &px);
  EXPECT_EQ(px.GetA(), 0);
  EXPECT_EQ(RenderSvgBitmap(reinterpret_cast<const BYTE*>(svg), sizeof svg - 1, 0, 16), nullptr);
  EXPECT_EQ(RenderSvgBitmap(junk, sizeof junk, 4, 4), nullptr);
}

}  // namespace

namespace {

using namespace Gdiplus;

// Encodes a 2 x 2 opaque red image in memory, as input for the stream tests.
std::vector<BYTE> TinyPng() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::vector<BYTE> png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* c, const unsigned char* d, unsigned int n) {
        auto* v = static_cast<std::vector<BYTE>*>(c);
        v->insert(v->end(), d, d + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  return png;
}

TEST(GdiplusStreams, BitmapsFromGlobalBlockAndMemoryStreams) {
  std::vector<BYTE> png = TinyPng();
  // A movable block holding a copy, a stream that leaves the block alone.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, png.size());
  // A movable block's handle isn't a pointer, so it is locked for the copy; the lock is held until
  // the stream is gone.
  std::memcpy(GlobalLock(block), png.data(), png.size());
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &s), S_OK);
  {
    Bitmap b(s);
    EXPECT_EQ(b.GetLastStatus(), Ok);
    EXPECT_EQ(b.GetWidth(), 2u);
  }
  // The bitmap's scope has ended, so this must be the last reference; a count above 0 would mean
  // that the bitmap leaked one.
  EXPECT_EQ(s->Release(), 0u);
  EXPECT_EQ(GlobalSize(block), png.size());  // still there
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);

  IStream* m = SHCreateMemStream(png.data(), (UINT)png.size());
  ASSERT_NE(m, nullptr);
  // Starts at 1 so that the check for 0 proves that the refused write set it.
  ULONG written = 1;
  EXPECT_NE(m->Write("x", 1, &written), S_OK);  // read-only
  EXPECT_EQ(written, 0u);
  std::unique_ptr<Bitmap> b(Bitmap::FromStream(m));
  EXPECT_EQ(b->GetLastStatus(), Ok);
  Color px;
  b->GetPixel(1, 1, &px);
  EXPECT_EQ(px.GetValue(), 0xFFFF0000u);
  m->Release();
  // A stream of junk gives no bitmap.
  const BYTE junk[] = {1, 2, 3};
  IStream* j = SHCreateMemStream(junk, sizeof junk);
  Bitmap bad(j);
  EXPECT_NE(bad.GetLastStatus(), Ok);
  j->Release();
}

TEST(GdiplusStreams, GlobalStreamGrowsAndSeeks) {
  IStream* s = nullptr;
  // With no handle given, the stream allocates its own block, and TRUE makes it the owner.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
  ULONG n = 0;
  ASSERT_EQ(s->Write("abcdef", 6, &n), S_OK);
  EXPECT_EQ(n, 6u);
  LARGE_INTEGER to{};
  to.QuadPart = 2;
  ULARGE_INTEGER pos{};
  ASSERT_EQ(s->Seek(to, STREAM_SEEK_SET, &pos), S_OK);
  // Zeroed and longer than the data, so the four bytes read from offset 2 end in a terminator for
  // the string comparison.
  char buf[8] = {};
  EXPECT_EQ(s->Read(buf, 8, &n), S_FALSE);  // short read at the end
  EXPECT_EQ(n, 4u);
  EXPECT_STREQ(buf, "cdef");
  // The read left the position at 6, so this would land at -4, before the start.
  to.QuadPart = -10;
  EXPECT_NE(s->Seek(to, STREAM_SEEK_CUR, nullptr), S_OK);
  HGLOBAL h = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(s, &h), S_OK);
  EXPECT_EQ(GlobalSize(h), 6u);
  STATSTG st{};
  s->Stat(&st, STATFLAG_NONAME);
  EXPECT_EQ(st.cbSize.QuadPart, 6u);
  EXPECT_EQ(s->Release(), 0u);  // frees the block
  EXPECT_EQ(GlobalSize(h), 0u);
}

}  // namespace
