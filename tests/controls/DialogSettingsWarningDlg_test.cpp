// The invalid-settings notice run as a person meets it, its placement on the
// work area, and a tab page shown in a rectangle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "controls/DialogBase.h"
#include "controls/DialogSettingsWarningDlg.h"
#include "controls/WorkArea.h"
#include "platform/owl/application.h"
#include "platform/win32/display.h"
#include "platform/win32/testhooks/display_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"

namespace {

using namespace win32::testhooks;

struct Seen {
  std::wstring caption;
  RECT rect{};
  bool markPixel = false;
  HWND ok = nullptr;
};

// Copies what the tests compare while the dialog is open, since its windows are gone once Execute
// returns. The ok handle is good afterwards only for a null check.
Seen LookAt(HWND dialog) {
  Seen s;
  // Zero filled, so a failed read leaves an empty caption; a longer one is cut at 63 characters.
  wchar_t caption[64] = {};
  GetWindowTextW(dialog, caption, 64);
  s.caption = caption;
  GetWindowRect(dialog, &s.rect);
  s.ok = GetDlgItem(dialog, 2);
  return s;
}

TEST(WarningDialog, CentredOnTheWorkAreaAndClosedByItsButton) {
  // The work area is 40 pixels shorter than the monitor, which tells centring on it (y 520) from
  // centring on the full screen (y 540).
  SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, 96, true}});
  WYKControls::DialogSettingsWarningDlg dlg(nullptr);
  Seen seen;
  QueueIdleStep([&](const IdleLoop& loop) {
    seen = LookAt(loop.window);
    WriteWindowPng(loop.window, (::testing::TempDir() + "warning_dialog.png").c_str());
    PressKey(VK_RETURN);  // the default button is control 2
    return IdleResult::Acted;
  });
  // Execute returns the id of the control that closed the dialog.
  EXPECT_EQ(dlg.Execute(), 2);
  EXPECT_EQ(seen.caption, L"Sovrena");
  ASSERT_NE(seen.ok, nullptr);
  int w = seen.rect.right - seen.rect.left, h = seen.rect.bottom - seen.rect.top;
  EXPECT_EQ(seen.rect.left, 960 - w / 2);
  EXPECT_EQ(seen.rect.top, 520 - h / 2);
}

TEST(WarningDialog, EscapeClosesIt) {
  WYKControls::DialogSettingsWarningDlg dlg(nullptr);
  QueueIdleStep([](const IdleLoop&) {
    PressKey(VK_ESCAPE);
    return IdleResult::Acted;
  });
  bool stillOpen = false;
  // Runs only if the dialog is still looping after Escape. It then records the failure and ends
  // the loop, so the test fails instead of hanging.
  QueueIdleStep([&](const IdleLoop&) {
    stillOpen = true;
    return IdleResult::Finish;
  });
  dlg.Execute();
  EXPECT_FALSE(stillOpen);
}

TEST(WarningDialog, MarkIsDrawnWithItsBackgroundTransparent) {
  WYKControls::DialogSettingsWarningDlg dlg(nullptr);
  COLORREF corner = CLR_INVALID, centre = CLR_INVALID;
  RECT markRect{};
  QueueIdleStep([&](const IdleLoop& loop) {
    HWND mark = GetDlgItem(loop.window, 1002);
    GetClientRect(mark, &markRect);
    // Paints the dialog and its mark at once, so the pixels read below are the finished picture.
    UpdateWindow(loop.window);
    corner = WindowPixel(mark, 0, 0);
    centre = WindowPixel(mark, 2, 5);
    PressKey(VK_ESCAPE);
    return IdleResult::Acted;
  });
  dlg.Execute();
  EXPECT_EQ(markRect.right, 12);  // sized to the bitmap
  EXPECT_EQ(markRect.bottom, 12);
  // The corner belongs to the bitmap's background, so it must show the dialog's face colour.
  EXPECT_EQ(corner, COLORREF(GetSysColor(COLOR_3DFACE)));
  EXPECT_EQ(centre, RGB(220, 0, 0));
}

// Repainting part of the mark draws that part of the same picture.
TEST(WarningDialog, PartialRepaintOfTheMarkKeepsItsPicture) {
  WYKControls::DialogSettingsWarningDlg dlg(nullptr);
  std::vector<COLORREF> whole, partly;
  auto pixels = [](HWND mark) {
    std::vector<COLORREF> all;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) all.push_back(WindowPixel(mark, x, y));
    return all;
  };
  QueueIdleStep([&](const IdleLoop& loop) {
    HWND mark = GetDlgItem(loop.window, 1002);
    UpdateWindow(loop.window);
    whole = pixels(mark);
    // Covers x and y from 3 to 8, a 6 by 6 piece inside the 12 by 12 mark. Drawing the picture
    // from the corner of the update area instead of the mark's own origin would shift it here.
    RECT part{3, 3, 9, 9};
    // TRUE also erases the piece, so old pixels cannot stand in for a missing repaint.
    InvalidateRect(mark, &part, TRUE);
    UpdateWindow(mark);
    partly = pixels(mark);
    PressKey(VK_ESCAPE);
    return IdleResult::Acted;
  });
  dlg.Execute();
  // 12 × 12 pixels. Without this check two empty vectors would compare equal if the step never
  // ran.
  ASSERT_EQ(whole.size(), 144u);
  EXPECT_EQ(partly, whole);
}

TEST(WorkArea, LargerThanTheWorkAreaEndsOnItsTopLeft) {
  SetMonitors({{{0, 0, 800, 600}, {0, 0, 800, 560}, 96, 96, true}});
  // 1000 by 800 cannot fit in 800 by 560. The top left corner wins, the size is kept, and the rest
  // hangs over the right and bottom edges.
  RECT r{100, 100, 1100, 900};
  WYKControls::ClampToWorkArea(r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right - r.left, 1000);
  // A 200 by 200 rectangle partly off the screen lands at (800 - 200) / 2 = 300 and (560 - 200) /
  // 2 = 180.
  RECT c = WYKControls::CentreOnWorkArea(RECT{-50, 500, 150, 700});
  EXPECT_EQ(c.left, 300);
  EXPECT_EQ(c.top, 180);
}

TEST(WorkArea, CentredOnTheMonitorTheRectangleIsOn) {
  SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, 96, true},
               {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1000}, 96, 96, false}});
  // This 400 by 200 rectangle lies on the second monitor, whose work area has its centre at x
  // (1920 + 3200) / 2 = 2560 and y 1000 / 2 = 500. Centring on the primary one would give a left
  // edge of 760.
  RECT c = WYKControls::CentreOnWorkArea(RECT{2000, 100, 2400, 300});
  EXPECT_EQ(c.left, 2560 - 200);
  EXPECT_EQ(c.top, 500 - 100);
}

TEST(TabPage, StartsHiddenAndShowsWholeAtTheRectanglesCorner) {
  OWL::TApplication app(L"Pages");
  OWL::TModule module(L"test", nullptr, false);
  OWL::TWindow frame(static_cast<OWL::TWindow*>(nullptr), L"Frame", &module);
  frame.Attr.X = 100;
  frame.Attr.Y = 50;
  frame.Attr.W = 400;
  frame.Attr.H = 300;
  ASSERT_TRUE(frame.Create());
  ShowWindow(frame.GetHandle(), SW_SHOW);
  ExtLib::TabSubDlg page(&frame, 710, &module);
  ASSERT_TRUE(page.Create());
  HWND p = page.GetHandle();
  LONG style = GetWindowLongW(p, GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  // The masked bits are all zero only if none of these styles is set, so one check covers the
  // four.
  EXPECT_FALSE(style & (WS_VISIBLE | WS_BORDER | WS_SYSMENU | WS_POPUP));
  RECT before{};
  GetWindowRect(p, &before);

  POINT origin{0, 0};
  // Turns the frame's client origin into screen coordinates, which ShowInRect takes and
  // GetWindowRect reports.
  ClientToScreen(frame.GetHandle(), &origin);
  // Only 5 by 3 pixels, so a page that took its size from the rectangle would be clipped to almost
  // nothing. Just the corner may be used.
  RECT small{origin.x + 20, origin.y + 30, origin.x + 25, origin.y + 33};  // smaller than the page
  page.ShowInRect(small);
  RECT after{};
  GetWindowRect(p, &after);
  EXPECT_TRUE(IsWindowVisible(p));
  EXPECT_EQ(after.left, small.left);
  EXPECT_EQ(after.top, small.top);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

}  // namespace
