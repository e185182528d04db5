// Bitmaps from packed DIB data, and writing pixels to PNG.
#include <cstdio>
#include <cstring>

#include "platform/win32/errors.h"
#include "platform/win32/gdisurface.h"
#include "platform/win32/icons.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "tests/platform/gdi_fixture.h"

namespace {

// Lays header, palette and pixel rows end to end, as a packed DIB requires. Sizes are not checked
// against each other, which lets the refusal test build inconsistent data. The palette length goes
// into biClrUsed, and the positive height makes the rows bottom-up.
std::vector<BYTE> PackedDib(int w, int h, int bpp, const std::vector<RGBQUAD>& colours, const std::vector<BYTE>& bits) {
  BITMAPINFOHEADER hd{sizeof(BITMAPINFOHEADER), w, h, 1, (WORD)bpp, BI_RGB, 0, 0, 0, (DWORD)colours.size(), 0};
  std::vector<BYTE> out(sizeof hd);
  std::memcpy(out.data(), &hd, sizeof hd);
  for (const RGBQUAD& q : colours) out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

TEST(GdiDib, EightBitPaletteBottomUp) {
  // 2 x 2, rows padded to 4 bytes, bottom row first.
  auto dib = PackedDib(2, 2, 8, {{0, 0, 255, 0}, {255, 0, 0, 0}}, {1, 0, 0, 0, 0, 1, 0, 0});
  // RGBQUAD starts with blue, so index 0 is red and index 1 is blue. The first stored row {1, 0}
  // is the bottom one, and {0, 1} ends up on top.
  HBITMAP b = win32::gdi::CreateBitmapFromPackedDib(dib.data(), dib.size());
  ASSERT_NE(b, nullptr);
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, b);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0));  // top row: index 0
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(mem, 0, 1), RGB(0, 0, 255));  // bottom row: index 1
  // The bitmap must leave the DC before it can be deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(b);
}

TEST(GdiDib, BadDataIsRefused) {
  // A row is 4 pixels of 3 bytes, 12 in all and already a multiple of 4, so 4 rows take 48 bytes.
  // Dropping the last byte is enough to make the data too short.
  auto good = PackedDib(4, 4, 24, {}, std::vector<BYTE>(48, 0));
  // The 20-byte case holds half of the 40-byte header. The palette case claims 300 colours where 8
  // bits can index 256.
  struct Case {
    const char* what;
    std::vector<BYTE> data;
  } cases[] = {
      {"empty", {}},
      {"truncated header", std::vector<BYTE>(good.begin(), good.begin() + 20)},
      {"truncated pixels", std::vector<BYTE>(good.begin(), good.end() - 1)},
      {"zero width", PackedDib(0, 4, 24, {}, std::vector<BYTE>(48, 0))},
      {"odd depth", PackedDib(4, 4, 7, {}, std::vector<BYTE>(64, 0))},
      {"huge palette", PackedDib(1, 1, 8, std::vector<RGBQUAD>(300), std::vector<BYTE>(4, 0))},
  };
  for (const Case& k : cases) {
    // Cleared so that an error left by the previous case cannot satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(win32::gdi::CreateBitmapFromPackedDib(k.data.data(), k.data.size()), nullptr) << k.what;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER) << k.what;
  }
  // The undamaged data still loads, so the refusals come from the damage and not from the base
  // data.
  HBITMAP ok = win32::gdi::CreateBitmapFromPackedDib(good.data(), good.size());
  EXPECT_NE(ok, nullptr);
  DeleteObject(ok);
}

TEST(GdiDib, PixelsWriteToPng) {
  GdiCanvas c(3, 2);
  // The marked pixel is the last of the last row, so a wrong width, stride or row order would move
  // it.
  SetPixel(c.dc, 2, 1, RGB(0, 200, 0));
  std::string path = ::testing::TempDir() + "/ox_canvas.png";
  ASSERT_TRUE(win32::testhooks::WriteDcPng(c.dc, path.c_str()));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 3);
  // Adding one stride steps to row 1. A pixel takes 4 bytes with green at offset 1 on a
  // little-endian machine, so pixel 2 has its green at byte 9.
  const unsigned char* d = cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s);
  EXPECT_EQ(d[2 * 4 + 1], 200);
  cairo_surface_destroy(s);
  std::remove(path.c_str());
  // Without a bitmap the writer reports failure instead of leaving the caller to find a bad file.
  EXPECT_FALSE(win32::testhooks::WriteBitmapPng(nullptr, path.c_str()));
}

}  // namespace

#include "platform/win32/resource_table.h"

namespace {

// A BITMAP resource of the test executable: 1 x 1, 24-bit, blue.
const BYTE kBlueDib[] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0};
// 701 is the id that the loads below ask for. The entries and the table are static, so the
// pointers handed to the registration stay valid.
const win32::resources::Entry kEntries[] = {{nullptr, 2, nullptr, 701, 0x0409, kBlueDib, sizeof kBlueDib}};
const win32::resources::Table kTable = {kEntries, 1};

TEST(GdiDib, BitmapResources) {
  // Must come before the first load, since id 701 is found through this table.
  win32::resources::Registration reg(&kTable, win32::resources::Owner::Executable);
  HBITMAP b = LoadBitmapW(nullptr, MAKEINTRESOURCEW(701));
  ASSERT_NE(b, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, b);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 255));
  SelectObject(mem, old);
  // Possible here because the line above took b out of the DC; mem itself stays in use for the
  // stretched copy.
  DeleteObject(b);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(702)), nullptr);
  // LoadImageW stretches to the size asked.
  HBITMAP big = (HBITMAP)LoadImageW(nullptr, MAKEINTRESOURCEW(701), IMAGE_BITMAP, 3, 2, 0);
  BITMAP bm{};
  GetObjectW(big, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 3);
  old = SelectObject(mem, big);
  // (2, 1) is the far corner of the 3 x 2 result, so the single source pixel must have spread over
  // the full size.
  EXPECT_EQ(GetPixel(mem, 2, 1), RGB(0, 0, 255));
  SelectObject(mem, old);
  DeleteObject(big);
  DeleteDC(mem);
  HICON small = (HICON)LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, 16, 16, 0);
  ASSERT_NE(small, nullptr);
  ICONINFO ii{};
  // GetIconInfo creates both bitmaps for the caller, so they are deleted here apart from the icon.
  GetIconInfo(small, &ii);
  GetObjectW(ii.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyIcon(small);
}

}  // namespace
