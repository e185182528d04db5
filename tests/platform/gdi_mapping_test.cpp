// Mapping modes: origins, extents, metric modes and the isotropic adjustment.
#include "platform/win32/testhooks/display_hooks.h"
#include "tests/platform/gdi_fixture.h"

namespace {

const COLORREF kInk = RGB(200, 0, 0);

TEST(GdiMapping, OriginsMoveDrawing) {
  GdiCanvas c(10, 10);
  SetViewportOrgEx(c.dc, 4, 3, nullptr);
  SetWindowOrgEx(c.dc, 1, 1, nullptr);
  HBRUSH ink = CreateSolidBrush(kInk);
  // Device x is logical x minus the window origin plus the viewport origin. The right edge 3
  // becomes 3 - 1 + 4 = 6 and is excluded, so columns 4 and 5 are filled.
  RECT r{1, 1, 3, 2};  // logical (1,1) lands on device (4,3)
  FillRect(c.dc, &r, ink);
  DeleteObject(ink);
  // Row reads through GetPixel, which takes logical coordinates, so the origins go back to 0
  // first.
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  SetWindowOrgEx(c.dc, 0, 0, nullptr);
  EXPECT_EQ(c.Row(3, kInk), "....##....");
  EXPECT_EQ(c.Row(4, kInk), "..........");
}

TEST(GdiMapping, AnisotropicScalesEachAxis) {
  GdiCanvas c(12, 12);
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, 100, 100, nullptr);
  // The scales are 50/100 across and 25/100 down, so x 20 becomes 10 and y 40 becomes 10.
  SetViewportExtEx(c.dc, 50, 25, nullptr);
  HBRUSH ink = CreateSolidBrush(kInk);
  RECT r{4, 8, 20, 40};  // device (2, 2) to (10, 10)
  FillRect(c.dc, &r, ink);
  DeleteObject(ink);
  POINT p[2] = {{4, 8}, {20, 40}};
  LPtoDP(c.dc, p, 2);
  EXPECT_EQ(p[0].x, 2);
  EXPECT_EQ(p[0].y, 2);
  EXPECT_EQ(p[1].x, 10);
  EXPECT_EQ(p[1].y, 10);
  DPtoLP(c.dc, p, 2);
  EXPECT_EQ(p[1].x, 20);
  EXPECT_EQ(p[1].y, 40);
  SetMapMode(c.dc, MM_TEXT);
  EXPECT_EQ(c.Row(2, kInk), "..########..");
  EXPECT_EQ(c.Row(9, kInk), "..########..");
  EXPECT_EQ(c.Row(10, kInk), "............");
}

TEST(GdiMapping, MetricModesPointYUp) {
  // The expected 96 pixels per inch hold for the default display.
  win32::testhooks::ResetDisplay();
  GdiCanvas c(4, 4);
  struct Case {
    int mode;
    LONG units;  // logical units per inch
  } cases[] = {{MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
  for (const Case& k : cases) {
    SetMapMode(c.dc, k.mode);
    // These modes count y upwards, so a negative y lies below the origin and comes out as a
    // positive device y.
    POINT p{k.units, -k.units};  // one inch right and one inch down
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 96) << k.mode;
    EXPECT_EQ(p.y, 96) << k.mode;
  }
  // Extents can only be set in the two free modes.
  SetMapMode(c.dc, MM_TEXT);
  SIZE old;
  // MM_TEXT ignores the new extents, and the read below overwrites old with the current value,
  // still 1.
  SetWindowExtEx(c.dc, 7, 7, &old);
  GetWindowExtEx(c.dc, &old);
  EXPECT_EQ(old.cx, 1);
}

TEST(GdiMapping, IsotropicKeepsUnitsSquare) {
  GdiCanvas c(4, 4);
  SetMapMode(c.dc, MM_ISOTROPIC);
  SetWindowExtEx(c.dc, 100, 100, nullptr);
  // 200/100 is 2 pixels per unit and 50/100 is one half, so the width shrinks to 50 to match.
  SetViewportExtEx(c.dc, 200, 50, nullptr);
  SIZE vp;
  GetViewportExtEx(c.dc, &vp);
  EXPECT_EQ(vp.cx, 50);  // the larger scale gives way
  EXPECT_EQ(vp.cy, 50);
  // Here the height has the larger scale, 4 against 0.4, and drops to 40. The minus sign stays, so
  // x still runs leftwards.
  SetViewportExtEx(c.dc, -40, 400, nullptr);
  GetViewportExtEx(c.dc, &vp);
  EXPECT_EQ(vp.cx, -40);
  EXPECT_EQ(vp.cy, 40);
}

TEST(GdiMapping, DeviceCapsOfScreenAndMemory) {
  win32::testhooks::ResetDisplay();
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1080);
  // 1920 pixels at 96 per inch are 20 inches, or 508 mm.
  EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 508);
  EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_EQ(GetDeviceCaps(screen, PHYSICALWIDTH), 0);
  win32::testhooks::SetSystemDpi(144);
  // Created after the change, so it must report the new DPI.
  HDC mem = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSY), 144);
  DeleteDC(mem);
  DeleteDC(screen);
  // The DPI is shared by the whole process, so it is put back for later tests.
  win32::testhooks::ResetDisplay();
}

}  // namespace
