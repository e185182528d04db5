/*
 * Reads bitmap resource 300 of this binary in two ways, as raw resource bytes and as a GDI bitmap,
 * and checks the stored header, the size and the six pixels; resource 301 must give null.
 */
#include <gtest/gtest.h>

#include "platform/win32/module.h"
#include "platform/win32/windows.h"

namespace {
HMODULE Self() { return win32::ModuleFromAddress(reinterpret_cast<const void*>(&Self)); }
}  // namespace

// tiny.bmp: 3 x 2, 24-bit, bottom-up; compiled as BITMAP 300 into this binary.
TEST(ResourceBitmap, CompiledBmpLoadsWithItsSizeAndPixels) {
  HRSRC res = FindResourceW(Self(), MAKEINTRESOURCEW(300), RT_BITMAP);
  ASSERT_NE(res, nullptr);
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(Self(), res)));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 40);  // the stored form starts at the DIB header, without the file header

  HBITMAP bmp = LoadBitmapW(Self(), MAKEINTRESOURCEW(300));
  ASSERT_NE(bmp, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(bmp, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);

  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  struct Case {
    int x, y;
    COLORREF colour;
  } cases[] = {
      {0, 1, RGB(255, 0, 0)}, {1, 1, RGB(0, 255, 0)},     {2, 1, RGB(0, 0, 255)},  // bottom row
      {0, 0, RGB(255, 255, 255)}, {1, 0, RGB(0, 0, 0)}, {2, 0, RGB(128, 128, 128)},
  };
  // GetPixel counts rows from the top, while the bottom-up file stores its lowest row first, so
  // the bottom row is read at y = 1.
  for (const Case& c : cases) EXPECT_EQ(GetPixel(dc, c.x, c.y), c.colour) << c.x << "," << c.y;
  // The bitmap leaves the DC first, because GDI doesn't delete one that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
  EXPECT_EQ(LoadBitmapW(Self(), MAKEINTRESOURCEW(301)), nullptr);
}
