// The built-in flat theme through the theme API.
#include "platform/win32/testhooks/display_hooks.h"
#include "platform/win32/testhooks/theme_hooks.h"
#include "platform/win32/uxtheme.h"
#include "tests/platform/gdi_fixture.h"

namespace {

// Tests switch the theme off and change the system DPI. Both settings outlast a test, so they are
// put back after each one.
struct ThemeTest : ::testing::Test {
  void TearDown() override {
    win32::testhooks::ResetTheme();
    win32::testhooks::ResetDisplay();
  }
};

TEST_F(ThemeTest, OpensKnownClassesOnlyWhileThemed) {
  EXPECT_TRUE(IsAppThemed());
  EXPECT_TRUE(IsThemeActive());
  HTHEME b = OpenThemeData(nullptr, L"BUTTON");
  ASSERT_NE(b, nullptr);
  // The list is separated by semicolons. Its first class is unknown, so the handle has to come
  // from the second.
  HTHEME list = OpenThemeData(nullptr, L"NoSuchClass;Tooltip");
  EXPECT_NE(list, nullptr);
  EXPECT_EQ(OpenThemeData(nullptr, L"NoSuchClass"), nullptr);
  EXPECT_EQ(CloseThemeData(b), S_OK);
  // The first close makes the handle invalid, so a second one is refused.
  EXPECT_EQ(CloseThemeData(b), E_HANDLE);
  EXPECT_EQ(CloseThemeData(list), S_OK);
  win32::testhooks::SetThemesActive(false);
  EXPECT_FALSE(IsAppThemed());
  EXPECT_EQ(OpenThemeData(nullptr, L"BUTTON"), nullptr);
}

TEST_F(ThemeTest, PushButtonStatesDrawFillAndBorder) {
  HTHEME t = OpenThemeData(nullptr, L"BUTTON");
  GdiCanvas c(20, 10);
  RECT r{2, 2, 18, 8};
  COLORREF seen[5];
  // The states run from 1 to 5, hence the index state - 1 below. All are drawn over each other on
  // one canvas, so each drawing has to cover the one before it completely.
  for (int state = PBS_NORMAL; state <= PBS_DEFAULTED; ++state) {
    ASSERT_EQ(DrawThemeBackground(t, c.dc, BP_PUSHBUTTON, state, &r, nullptr), S_OK);
    COLORREF fill, border;
    ASSERT_EQ(GetThemeColor(t, BP_PUSHBUTTON, state, TMT_FILLCOLOR, &fill), S_OK);
    ASSERT_EQ(GetThemeColor(t, BP_PUSHBUTTON, state, TMT_BORDERCOLOR, &border), S_OK);
    // The rectangle is exclusive on the right and at the bottom: its corner pixels are (2, 2) and
    // (17, 7), and x = 18 is already outside and stays white.
    EXPECT_EQ(c.At(2, 2), border);
    EXPECT_EQ(c.At(17, 7), border);
    EXPECT_EQ(c.At(5, 5), fill);
    EXPECT_EQ(c.At(18, 5), RGB(255, 255, 255));
    seen[state - 1] = fill;
  }
  EXPECT_NE(seen[PBS_NORMAL - 1], seen[PBS_HOT - 1]);
  EXPECT_NE(seen[PBS_HOT - 1], seen[PBS_PRESSED - 1]);
  EXPECT_NE(seen[PBS_NORMAL - 1], seen[PBS_DISABLED - 1]);
  // Drawing needs an open theme, while a null window was accepted when opening one.
  EXPECT_EQ(DrawThemeBackground(nullptr, c.dc, BP_PUSHBUTTON, PBS_NORMAL, &r, nullptr), E_INVALIDARG);
  CloseThemeData(t);
}

TEST_F(ThemeTest, TextExtentMatchesDrawTextAndTextUsesTheThemeColour) {
  HTHEME t = OpenThemeData(nullptr, L"TEXTSTYLE");
  GdiCanvas c(120, 30);
  Selected font(c.dc, CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
  RECT ext, calc{0, 0, 0, 0};
  ASSERT_EQ(GetThemeTextExtent(t, c.dc, TEXT_HYPERLINKTEXT, TS_HYPERLINK_NORMAL, L"Details", -1, DT_SINGLELINE,
                               nullptr, &ext),
            S_OK);
  // DT_CALCRECT measures with the font selected in the same DC. Widths and heights are compared,
  // not corners, so the position of the theme's rectangle does not matter.
  DrawTextW(c.dc, L"Details", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(ext.right - ext.left, calc.right - calc.left);
  EXPECT_EQ(ext.bottom - ext.top, calc.bottom - calc.top);
  COLORREF link;
  GetThemeColor(t, TEXT_HYPERLINKTEXT, TS_HYPERLINK_NORMAL, TMT_TEXTCOLOR, &link);
  RECT r{0, 0, 120, 30};
  ASSERT_EQ(DrawThemeText(t, c.dc, TEXT_HYPERLINKTEXT, TS_HYPERLINK_NORMAL, L"Details", -1, DT_SINGLELINE, 0, &r), S_OK);
  int inked = 0, other = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      COLORREF p = c.At(x, y);
      // Antialiased text: count the pixels leaning towards the link blue.
      if (GetBValue(p) > GetRValue(p) + 40) ++inked;
      else if (p != RGB(255, 255, 255)) ++other;
    }
  // A loose lower limit: how many pixels lean towards blue depends on the font and its
  // antialiasing.
  EXPECT_GT(inked, 10);
  // The DC's own colours are left as they were.
  EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
  // OPAQUE is the default of a new DC, so drawing themed text must not leave another background
  // mode behind.
  EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
  CloseThemeData(t);
}

TEST_F(ThemeTest, TooltipPartsSizesAndRegions) {
  HTHEME t = OpenThemeData(nullptr, L"TOOLTIP");
  GdiCanvas c(40, 40);
  SIZE s{};
  ASSERT_EQ(GetThemePartSize(t, c.dc, TTP_CLOSE, TTCS_NORMAL, nullptr, TS_TRUE, &s), S_OK);
  EXPECT_EQ(s.cx, 10);
  win32::testhooks::SetSystemDpi(192);
  // Made after the DPI was changed, so that the size is asked for with a DC of the new resolution.
  // At 192 DPI the close button doubles from 10 to 20 pixels.
  GdiCanvas big(4, 4);
  GetThemePartSize(t, big.dc, TTP_CLOSE, TTCS_NORMAL, nullptr, TS_TRUE, &s);
  EXPECT_EQ(s.cx, 20);
  // The balloon body has no size of its own to answer, unlike the close button.
  EXPECT_EQ(GetThemePartSize(t, c.dc, TTP_BALLOON, TTBS_NORMAL, nullptr, TS_TRUE, &s), E_NOTIMPL);
  // The stem pointing up at the left wall has its tip at the top-left corner.
  RECT stem{0, 0, 21, 21};
  HRGN rgn = nullptr;
  ASSERT_EQ(GetThemeBackgroundRegion(t, c.dc, TTP_BALLOONSTEM, TTBSS_POINTINGUPLEFTWALL, &stem, &rgn), S_OK);
  // The stem is the half of the square below the diagonal from top left to bottom right. (1, 3)
  // and (18, 20) lie in it because y is greater than x; (18, 3) lies on the other side.
  EXPECT_TRUE(PtInRegion(rgn, 1, 3));
  EXPECT_TRUE(PtInRegion(rgn, 18, 20));
  EXPECT_FALSE(PtInRegion(rgn, 18, 3));
  // The region belongs to the caller and is deleted before the variable receives the next one.
  DeleteObject(rgn);
  RECT body{0, 0, 30, 20};
  ASSERT_EQ(GetThemeBackgroundRegion(t, c.dc, TTP_BALLOON, TTBS_NORMAL, &body, &rgn), S_OK);
  EXPECT_TRUE(PtInRegion(rgn, 15, 10));
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));  // rounded corner
  DeleteObject(rgn);
  // On blue, a pixel that was not drawn differs from both the fill and the border.
  c.Clear(RGB(0, 0, 255));
  EXPECT_EQ(DrawThemeBackground(t, c.dc, TTP_BALLOONSTEM, TTBSS_POINTINGUPLEFTWALL, &stem, nullptr), S_OK);
  COLORREF fill, border;
  GetThemeColor(t, TTP_BALLOONSTEM, TTBSS_POINTINGUPLEFTWALL, TMT_FILLCOLOR, &fill);
  GetThemeColor(t, TTP_BALLOONSTEM, TTBSS_POINTINGUPLEFTWALL, TMT_BORDERCOLOR, &border);
  // (3, 10) is inside the triangle, (0, 10) on its left wall, and (18, 3) beyond the diagonal,
  // where the background has to survive.
  EXPECT_EQ(c.At(3, 10), fill);
  EXPECT_EQ(c.At(0, 10), border);
  EXPECT_EQ(c.At(18, 3), RGB(0, 0, 255));
  CloseThemeData(t);
}

TEST_F(ThemeTest, ParentBackgroundAndDialogTexture) {
  GdiCanvas c(4, 4);
  RECT r{1, 1, 3, 3};
  // Without a window the rectangle is filled with the dialog face colour. It ends before 3, so (3,
  // 3) stays white.
  EXPECT_EQ(DrawThemeParentBackground(nullptr, c.dc, &r), S_OK);
  EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(c.At(3, 3), RGB(255, 255, 255));
  // No window stands behind this value: the texture setting is merely remembered for the handle.
  HWND page = reinterpret_cast<HWND>(0x1234);
  EXPECT_FALSE(IsThemeDialogTextureEnabled(page));
  EXPECT_EQ(EnableThemeDialogTexture(page, ETDT_ENABLETAB), S_OK);
  EXPECT_TRUE(IsThemeDialogTextureEnabled(page));
  EXPECT_EQ(EnableThemeDialogTexture(nullptr, ETDT_ENABLETAB), E_INVALIDARG);
}

}  // namespace
