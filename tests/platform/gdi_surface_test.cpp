// DCs over a surface the platform owns, as a window's backing image is drawn.
#include "platform/win32/gdisurface.h"
#include "tests/platform/gdi_fixture.h"

namespace {

TEST(GdiSurface, OriginAndClipPlaceAChildWindowsDrawing) {
  cairo_surface_t* backing = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 10);
  cairo_t* cr = cairo_create(backing);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  // A child at (5, 2), 6 x 4 pixels, its right half covered by a sibling.
  RECT visible{0, 0, 3, 4};
  HDC dc = win32::gdi::CreateSurfaceDC(backing, POINT{5, 2}, &visible, 96);
  ASSERT_NE(dc, nullptr);
  RECT all{-10, -10, 100, 100};
  HBRUSH ink = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &all, ink);
  DeleteObject(ink);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);  // outside the visible part
  RECT box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 3);
  DeleteDC(dc);
  cairo_surface_flush(backing);
  const unsigned char* d = cairo_image_surface_get_data(backing);
  int stride = cairo_image_surface_get_stride(backing);
  auto dark = [&](int x, int y) { return d[y * stride + x * 4] == 0; };
  EXPECT_TRUE(dark(5, 2));
  EXPECT_TRUE(dark(7, 5));
  EXPECT_FALSE(dark(8, 2));
  EXPECT_FALSE(dark(4, 2));
  EXPECT_FALSE(dark(5, 6));
  cairo_surface_destroy(backing);
}

}  // namespace
