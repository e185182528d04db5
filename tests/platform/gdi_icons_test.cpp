// Icons, stock icons, image lists and frame controls.
#include "platform/win32/imagelist.h"
#include "platform/win32/testhooks/display_hooks.h"
#include "tests/platform/gdi_fixture.h"

namespace {

// Counts the pixels that differ from bg, which must be the colour the canvas was last cleared to.
int Inked(const GdiCanvas& c, COLORREF bg = RGB(255, 255, 255)) {
  int n = 0;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.At(x, y) != bg) ++n;
  return n;
}

TEST(GdiIcons, StockIconsAtTheirSizes) {
  // Small icon sizes follow the display scale, so the 16 expected below needs the default display.
  win32::testhooks::ResetDisplay();
  for (SHSTOCKICONID id : {SIID_ERROR, SIID_WARNING, SIID_INFO}) {
    SHSTOCKICONINFO info{};
    // The size field tells the call which structure it was given; the bad case further down leaves
    // it at 0 and is refused.
    info.cbSize = sizeof(info);
    ASSERT_EQ(SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_SMALLICON, &info), S_OK);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(info.hIcon, &ii));
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    GdiCanvas c(20, 20);
    // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, so it covers 2 to 17
    // on both axes and leaves (0, 0) white.
    EXPECT_TRUE(DrawIconEx(c.dc, 2, 2, info.hIcon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_GT(Inked(c), 50);
    EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
    EXPECT_TRUE(DestroyIcon(info.hIcon));
    // The handle died with the first call, so a second one must fail rather than release something
    // twice.
    EXPECT_FALSE(DestroyIcon(info.hIcon));
  }
  SHSTOCKICONINFO bad{};
  EXPECT_EQ(SHGetStockIconInfo(SIID_ERROR, SHGSI_ICON, &bad), E_INVALIDARG);  // cbSize unset
  // System icons are shared and survive DestroyIcon.
  HICON hand = LoadIconW(nullptr, IDI_HAND);
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(DestroyIcon(hand));
  EXPECT_EQ(LoadIconW(nullptr, IDI_HAND), hand);
  GdiCanvas c(40, 40);
  DrawIconEx(c.dc, 0, 0, hand, 32, 32, 0, nullptr, DI_NORMAL);
  // The icon fills 0 to 31, so a mark at (36, 36) would mean it was drawn larger than asked.
  EXPECT_EQ(c.At(36, 36), RGB(255, 255, 255));
}

TEST(GdiIcons, IconFromMaskedBitmap) {
  GdiCanvas color(4, 4), mask(4, 4);
  color.Clear(RGB(255, 0, 0));
  // Black in the mask means opaque and white means transparent, so the whole icon starts out
  // opaque.
  mask.Clear(RGB(0, 0, 0));
  SetPixel(mask.dc, 0, 0, RGB(255, 255, 255));  // transparent corner
  // Both bitmaps leave their DCs while the icon is built from them, because a bitmap selected
  // elsewhere may not be usable. They are selected again afterwards so that the canvas destructors
  // find the state they expect.
  SelectObject(color.dc, color.old);
  SelectObject(mask.dc, mask.old);
  ICONINFO ii{TRUE, 0, 0, mask.bmp, color.bmp};
  HICON icon = CreateIconIndirect(&ii);
  color.old = SelectObject(color.dc, color.bmp);
  mask.old = SelectObject(mask.dc, mask.bmp);
  ASSERT_NE(icon, nullptr);
  GdiCanvas c(8, 8);
  c.Clear(RGB(0, 0, 255));
  // The icon covers 2 to 5. Its transparent corner falls on (2, 2) and shows the blue behind it,
  // (5, 5) is its last pixel, and (6, 6) lies outside.
  DrawIconEx(c.dc, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(c.At(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(c.At(3, 2), RGB(255, 0, 0));
  EXPECT_EQ(c.At(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(c.At(6, 6), RGB(0, 0, 255));
  DestroyIcon(icon);
}

TEST(GdiIcons, ImageListWithMasksAndBackground) {
  // Room for 3 images at first, growing by 1; the five images added below force it to grow.
  HIMAGELIST l = ImageList_Create(12, 12, ILC_COLOR32 | ILC_MASK, 3, 1);
  ASSERT_NE(l, nullptr);
  for (SHSTOCKICONID id : {SIID_ERROR, SIID_WARNING, SIID_INFO}) {
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof(info);
    SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_SMALLICON, &info);
    EXPECT_GE(ImageList_AddIcon(l, info.hIcon), 0);
    // The list holds its own copy of the image, so the icon can go at once.
    DestroyIcon(info.hIcon);
  }
  EXPECT_EQ(ImageList_GetImageCount(l), 3);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(l, &cx, &cy);
  EXPECT_EQ(cx, 12);
  // A strip bitmap of two images with a key colour.
  GdiCanvas strip(24, 12);
  strip.Clear(RGB(255, 0, 255));
  // Columns 14 to 19 lie in the second 12-pixel image, where they become columns 2 to 7.
  RECT r{14, 2, 20, 8};
  HBRUSH g = CreateSolidBrush(RGB(0, 128, 0));
  FillRect(strip.dc, &r, g);
  DeleteObject(g);
  SelectObject(strip.dc, strip.old);
  // A 24-pixel strip gives two images, and the call returns the index of the first, 3. The marked
  // image is therefore number 4.
  EXPECT_EQ(ImageList_AddMasked(l, strip.bmp, RGB(255, 0, 255)), 3);
  strip.old = SelectObject(strip.dc, strip.bmp);
  EXPECT_EQ(ImageList_GetImageCount(l), 5);
  GdiCanvas c(16, 16);
  ImageList_SetBkColor(l, RGB(255, 255, 225));
  ASSERT_TRUE(ImageList_Draw(l, 4, c.dc, 1, 1, ILD_NORMAL));
  EXPECT_EQ(c.At(1, 1), RGB(255, 255, 225));  // key colour shows the background
  // Drawn at (1, 1), the image has its own pixel (3, 3) here, inside the green square. It ends at
  // 12, so (13, 13) keeps the canvas colour.
  EXPECT_EQ(c.At(4, 4), RGB(0, 128, 0));
  EXPECT_EQ(c.At(13, 13), RGB(255, 255, 255));
  c.Clear(RGB(255, 255, 255));
  // This style ignores the list's background colour, so key pixels show the canvas.
  ImageList_Draw(l, 4, c.dc, 1, 1, ILD_TRANSPARENT);
  EXPECT_EQ(c.At(1, 1), RGB(255, 255, 255));
  EXPECT_FALSE(ImageList_Draw(l, 9, c.dc, 0, 0, ILD_NORMAL));
  // Builds a new icon that the caller owns, so destroying it leaves the list alone.
  HICON back = ImageList_GetIcon(l, 0, ILD_NORMAL);
  EXPECT_NE(back, nullptr);
  DestroyIcon(back);
  EXPECT_TRUE(ImageList_Remove(l, 0));
  EXPECT_EQ(ImageList_GetImageCount(l), 4);
  EXPECT_TRUE(ImageList_Destroy(l));
  EXPECT_FALSE(ImageList_Destroy(l));
}

TEST(GdiIcons, FrameControlsDraw) {
  GdiCanvas c(20, 20);
  RECT r{0, 0, 16, 16};
  EXPECT_TRUE(DrawFrameControl(c.dc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP));
  EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(c.At(14, 14), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(c.At(15, 14), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.At(17, 17), RGB(255, 255, 255));
  for (UINT state : {DFCS_FLAT, DFCS_FLAT | DFCS_HOT, DFCS_FLAT | DFCS_PUSHED}) {
    c.Clear(RGB(255, 255, 255));
    EXPECT_TRUE(DrawFrameControl(c.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | state));
    // The cross is drawn in the button-text colour through the middle.
    bool dark = false;
    // Probes (7, 7) to (10, 10), because the exact place of the cross may differ between states.
    for (int d = -1; d <= 2; ++d)
      if (c.At(8 + d, 8 + d) == GetSysColor(COLOR_BTNTEXT)) dark = true;
    EXPECT_TRUE(dark) << state;
    EXPECT_EQ(c.At(16, 16), RGB(255, 255, 255));
  }
  RECT e{2, 2, 12, 12};
  EXPECT_TRUE(DrawEdge(c.dc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  // A sunken edge is two lines thick, so BF_ADJUST moves each side in by 2: 2 to 4 and 12 to 10.
  EXPECT_EQ(e.left, 4);
  EXPECT_EQ(e.right, 10);
}

}  // namespace
