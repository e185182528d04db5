/*
 * Calls the theme functions of WYKLinkingUtils and checks them against fixed values, direct calls
 * to the theme library, or pixels drawn on off-screen canvases. Test hooks can switch theming off
 * or make the library unavailable. The first switch is set back within its test, because later
 * tests in the process need themes. The second is used in a child process, where no earlier test
 * has made the library load.
 */
#include "foundation/ThemeFunctions.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/owl/except.h"
#include "platform/win32/testhooks/module_hooks.h"
#include "platform/win32/testhooks/theme_hooks.h"
#include "platform/win32/user.h"
#include "tests/foundation/ChildReport.h"

namespace {

using childtest::Report;
using childtest::Reported;

// A memory DC over a 40 x 30 bitmap, filled white.
class Canvas {
 public:
  Canvas() : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateCompatibleBitmap(m_dc, 40, 30)) {
    // The DC's original bitmap is kept because the destructor has to select it again.
    m_old = SelectObject(m_dc, m_bitmap);
    RECT all = {0, 0, 40, 30};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    // A bitmap must not be deleted while it is selected into a DC, so the original goes back
    // first, then the bitmap and the DC are deleted.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  // Pixels are read row by row, so the one at x, y has index y * 40 + x, and two canvases compare
  // equal only if all 1200 pixels agree.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> p;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) p.push_back(GetPixel(m_dc, x, y));
    return p;
  }

 private:
  // Members are initialised in declaration order, and the bitmap is created from m_dc, so m_dc has
  // to stay first.
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

TEST(ThemeFunctions, CallsReachTheThemeLibrary) {
  EXPECT_TRUE(WYKLinkingUtils::IsAppThemed());
  EXPECT_TRUE(WYKLinkingUtils::IsThemeActive());
  HTHEME theme = WYKLinkingUtils::OpenThemeData(nullptr, L"BUTTON");
  ASSERT_NE(theme, nullptr);
  SIZE size = {};
  EXPECT_EQ(WYKLinkingUtils::GetThemePartSize(theme, nullptr, BP_CHECKBOX, CBS_UNCHECKEDNORMAL, nullptr, TS_TRUE, &size),
            S_OK);
  EXPECT_EQ(size.cx, 13);
  EXPECT_EQ(size.cy, 13);
  RECT box = {0, 0, 10, 10};
  // The call creates the region and the caller owns it, so it is deleted below.
  HRGN region = nullptr;
  EXPECT_EQ(WYKLinkingUtils::GetThemeBackgroundRegion(theme, nullptr, BP_PUSHBUTTON, PBS_NORMAL, &box, &region), S_OK);
  EXPECT_NE(region, nullptr);
  DeleteObject(region);
  EXPECT_EQ(WYKLinkingUtils::CloseThemeData(theme), S_OK);

  win32::testhooks::SetThemesActive(false);
  EXPECT_FALSE(WYKLinkingUtils::IsAppThemed());
  EXPECT_FALSE(WYKLinkingUtils::IsThemeActive());
  EXPECT_EQ(WYKLinkingUtils::OpenThemeData(nullptr, L"BUTTON"), nullptr);
  // The switch outlives this test, so it is set back for those that follow.
  win32::testhooks::SetThemesActive(true);
}

TEST(ThemeFunctions, DialogTextureOfAWindow) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"ThemeTest";
  RegisterClassExW(&wc);
  HWND page = CreateWindowExW(0, L"ThemeTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                              nullptr);
  EXPECT_EQ(WYKLinkingUtils::EnableThemeDialogTexture(page, ETDT_ENABLETAB), S_OK);
  // The direct call reads the state back from the window, which shows that the wrapper passed on
  // both the window and the flag.
  EXPECT_TRUE(IsThemeDialogTextureEnabled(page));
  DestroyWindow(page);
}

// The background is drawn over the whole rectangle: no clipping rectangle.
TEST(ThemeFunctions, BackgroundIsDrawnWithoutClipping) {
  HTHEME theme = WYKLinkingUtils::OpenThemeData(nullptr, L"BUTTON");
  ASSERT_NE(theme, nullptr);
  RECT rect = {2, 2, 38, 28};
  // The clip covers only the upper left part of rect. A clipped drawing therefore leaves pixels
  // white that an unclipped one paints, and the comparisons below can tell the two apart.
  RECT clip = {2, 2, 20, 15};
  Canvas bound, unclipped, clipped;
  EXPECT_EQ(WYKLinkingUtils::DrawThemeBackground(theme, bound.dc(), BP_PUSHBUTTON, PBS_NORMAL, &rect), S_OK);
  ::DrawThemeBackground(theme, unclipped.dc(), BP_PUSHBUTTON, PBS_NORMAL, &rect, nullptr);
  ::DrawThemeBackground(theme, clipped.dc(), BP_PUSHBUTTON, PBS_NORMAL, &rect, &clip);
  EXPECT_EQ(bound.Pixels(), unclipped.Pixels());
  EXPECT_NE(bound.Pixels(), clipped.Pixels());
  CloseThemeData(theme);
}

TEST(ThemeFunctions, ParentBackgroundAndText) {
  Canvas canvas;
  RECT rect = {0, 0, 40, 30};
  EXPECT_EQ(WYKLinkingUtils::DrawThemeParentBackground(nullptr, canvas.dc(), &rect), S_OK);
  // The right and bottom edges of a RECT are exclusive, so 39, 29 is the last pixel of the 40 x 30
  // area and shows that the fill reached the far corner.
  EXPECT_EQ(GetPixel(canvas.dc(), 39, 29), GetSysColor(COLOR_BTNFACE));
  HTHEME theme = WYKLinkingUtils::OpenThemeData(nullptr, L"TEXTSTYLE");
  ASSERT_NE(theme, nullptr);
  RECT extent = {};
  // A length of -1 means that the text ends at its terminator. The extent starts as zeros, so a
  // positive width must come from the call.
  EXPECT_EQ(WYKLinkingUtils::GetThemeTextExtent(theme, canvas.dc(), 1, 0, L"Wide text", -1, 0, nullptr, &extent), S_OK);
  EXPECT_GT(extent.right - extent.left, 0);
  EXPECT_EQ(WYKLinkingUtils::DrawThemeText(theme, canvas.dc(), 1, 0, L"Wide text", -1, 0, 0, &rect), S_OK);
  CloseThemeData(theme);
}

// The library is loaded on first use; while it cannot be had, the window
// framework's binder reports it, and a later call tries again.
void MissingLibraryScenario() {
  // The hook has to be set before the first theme call of the process; once the library is loaded,
  // the failure could no longer be provoked.
  win32::testhooks::SetBuiltinModuleAvailable(L"uxtheme.dll", false);
  try {
    WYKLinkingUtils::IsAppThemed();
    Report("missing", "no exception");
  } catch (const OWL::TXInvalidModule&) {
    Report("missing", "invalid module");
  }
  win32::testhooks::SetBuiltinModuleAvailable(L"uxtheme.dll", true);
  Report("available", WYKLinkingUtils::IsAppThemed() != FALSE);
}

// The name here and the test name below are repeated as strings in the parent test, so they must
// be changed together.
const childtest::Scenario kScenarios[] = {{"theme-missing", MissingLibraryScenario}};

TEST(ThemeFunctionsChild, Run) { childtest::RunScenarioIfChild(kScenarios); }

TEST(ThemeFunctions, MissingLibraryIsReportedAndTriedAgain) {
  oxtest::ChildResult r = oxtest::RunInFreshProcess("ThemeFunctionsChild.Run", "theme-missing");
  // The exit is checked before the output is parsed, so a crashed child shows its own output
  // instead of merely missing values.
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = Reported(r.out);
  EXPECT_EQ(got["missing"], "invalid module");
  EXPECT_EQ(got["available"], "1");
}

}  // namespace
