/*
 * Checks the balloon window against a simulated desktop: where it stands, how it draws, what
 * closes it and who deletes it. A test creates a balloon, drives mouse, clock, theme or messages
 * through the hooks, pumps the queue and then looks at the window, its pixels, the recorded shell
 * requests or a flag set by the destructor. Balloons on the heap are created with option 0x1000
 * and delete themselves when their window goes; those on the stack leave it out and are closed
 * with DestroyWindow.
 */
#include "controls/BalloonHelp.h"

#include <gtest/gtest.h>

#include "controls/OSInfo.h"

#include "platform/win32/icons.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/osversion_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/reset.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/testhooks/shellexecute_hooks.h"
#include "platform/win32/testhooks/theme_hooks.h"
#include "tests/support/child_process.h"

namespace th = win32::testhooks;
using WTL::CBalloonHelp;

namespace {

// Work area of the default monitor: 1920 x 1040.
class BalloonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    th::ResetAll();
    // Some tests expect an exact number of shell requests, so none may be left over from an
    // earlier test.
    th::ClearShellRequests();
  }
  void TearDown() override {
    // Queued messages run before the reset, while the windows and objects they concern are still
    // there.
    th::ProcessMessages();
    th::ResetAll();
  }
};

// Reports its own destruction through the flag, so a test can see a deletion without touching the
// deleted object. The flag must outlive the balloon.
class TrackedBalloon : public CBalloonHelp {
 public:
  explicit TrackedBalloon(bool* gone) : gone_(gone) {}
  ~TrackedBalloon() override { *gone_ = true; }

 private:
  bool* gone_;
};

RECT WindowRect(HWND h) {
  RECT r{};
  ::GetWindowRect(h, &r);
  return r;
}

// A balloon whose window refuses to be created.
class RefusingBalloon : public TrackedBalloon {
 public:
  using TrackedBalloon::TrackedBalloon;
  BOOL ProcessWindowMessage(HWND h, UINT message, WPARAM w, LPARAM l, LRESULT& result, DWORD map) override {
    if (message == WM_CREATE) {
      // Answering WM_CREATE with -1 makes the system destroy the half-made window and return null
      // from the creation call. The window did exist, so its destruction messages still reach the
      // base class, unlike a creation that fails before there is a window.
      result = -1;
      return TRUE;
    }
    return CBalloonHelp::ProcessWindowMessage(h, message, w, l, result, map);
  }
};

// A 16 x 16 bitmap of one colour.
HBITMAP SolidBitmap(COLORREF colour) {
  HDC screen = ::GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and
  // would yield another one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  HGDIOBJ old = SelectObject(mem, bitmap);
  RECT all{0, 0, 16, 16};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(mem, &all, brush);
  DeleteObject(brush);
  // The bitmap must be out of the context before the caller can use it; the caller owns it and
  // deletes it.
  SelectObject(mem, old);
  DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

}  // namespace

TEST_F(BalloonTest, TailQuadrantFollowsAnchorAndTipPointsAtIt) {
  // One anchor in each quarter of the 1920 x 1040 work area, whose middle is (960, 520). Quadrants
  // count from the upper right through upper left and lower left to lower right. An anchor in the
  // upper half has the body below it, hence the tail on top.
  struct Case {
    POINT anchor;
    int quadrant;
    bool tailOnTop;
  } cases[] = {{{1500, 200}, 0, true}, {{300, 200}, 1, true}, {{300, 900}, 2, false}, {{1500, 900}, 3, false}};
  for (const Case& c : cases) {
    CBalloonHelp balloon;
    ASSERT_TRUE(balloon.Create(nullptr, L"Title", L"Some content", &c.anchor, 0x1 | 0x2000 | 0x4000));
    EXPECT_EQ(balloon.GetTailQuadrant(), c.quadrant);
    RECT r = WindowRect(balloon.m_hWnd);
    const POINT* tail = balloon.TailPoints();
    // Tail points are relative to the window, so its corner is added to get screen coordinates.
    // Point 1 is the tip.
    EXPECT_EQ(r.left + tail[1].x, c.anchor.x) << c.quadrant;
    EXPECT_EQ(r.top + tail[1].y, c.anchor.y) << c.quadrant;
    int w = r.right - r.left, h = r.bottom - r.top, T = balloon.TailHeight();
    // For example, a width of 220 with a tail height of 20 gives q = 50: the tail's base starts at
    // 150 in the right-hand quadrants and at 70 in the left-hand ones.
    int q = (w - T) / 4;
    if (c.tailOnTop) {
      EXPECT_EQ(tail[1].y, 1);
    } else {
      // The last row is h - 1, so the tip lies one pixel inside the window, just as y = 1 does at
      // the top.
      EXPECT_EQ(tail[1].y, h - 2);
    }
    // Top-right and bottom-right put the tail three quarters along, so the body lies left of the anchor.
    EXPECT_EQ(tail[0].x, (c.quadrant == 0 || c.quadrant == 3) ? 3 * q : q + T) << c.quadrant;
    ::DestroyWindow(balloon.m_hWnd);
  }
}

TEST_F(BalloonTest, NearTheRightEdgeTheBalloonShiftsAndOnlyTheTipMoves) {
  // Only 5 pixels from the right edge of the work area: with its tail three quarters along, the
  // body would stick out, so it has to move left while the tip stays on the anchor.
  POINT anchor{1915, 900};
  CBalloonHelp balloon;
  ASSERT_TRUE(balloon.Create(nullptr, L"Title", L"A rather long content text for shifting", &anchor, 0x6000));
  RECT r = WindowRect(balloon.m_hWnd);
  EXPECT_LE(r.right, 1920);
  const POINT* tail = balloon.TailPoints();
  EXPECT_EQ(r.left + tail[1].x, anchor.x);
  int w = r.right - r.left, q = (w - balloon.TailHeight()) / 4;
  EXPECT_EQ(tail[0].x, 3 * q);  // the base stays
  EXPECT_NE(tail[1].x, tail[2].x);
  ::DestroyWindow(balloon.m_hWnd);
}

TEST_F(BalloonTest, LongContentWrapsAtHalfTheWorkArea) {
  // 80 words of 5 characters make 400 characters, too many for one line within 960 pixels, half
  // the work area's width. The lower bound of 700 catches text that wraps much too early.
  std::wstring text;
  for (int i = 0; i < 80; ++i) text += L"word ";
  POINT anchor{400, 300};
  CBalloonHelp balloon;
  ASSERT_TRUE(balloon.Create(nullptr, L"T", text.c_str(), &anchor, 0x6000));
  SIZE s = balloon.GetBalloonSize();
  EXPECT_LE(s.cx, 960);
  EXPECT_GT(s.cx, 700);
  EXPECT_GT(s.cy, 3 * 13);  // several lines
  ::DestroyWindow(balloon.m_hWnd);
}

TEST_F(BalloonTest, ErrorProviderOptionsCloseWhenLeavingKeepOpenRectAndDeleteItself) {
  // The pointer is put inside the keep-open rectangle before the balloon opens, so that only the
  // later move out of it can close the balloon.
  th::MoveMouse(500, 500);
  bool gone = false;
  auto* balloon = new TrackedBalloon(&gone);
  balloon->keepOpenRect = RECT{480, 480, 520, 520};
  POINT anchor{500, 500};
  ASSERT_TRUE(balloon->Create(nullptr, L"Invalid", L"Out of range", &anchor, 0x87E00));
  // Kept apart because the balloon deletes itself: after the close only the handle and the flag
  // may be used.
  HWND h = balloon->m_hWnd;
  EXPECT_TRUE(::IsWindowVisible(h));
  // With the capture the balloon also gets mouse moves outside its own window, which it needs to
  // notice the pointer leaving the rectangle.
  EXPECT_EQ(::GetCapture(), h);
  // x = 510 lies within 480 to 520, so the balloon stays; x = 600 below is outside and closes it.
  th::MoveMouse(510, 505);
  th::ProcessMessages();
  EXPECT_TRUE(::IsWindow(h));
  th::MoveMouse(600, 505);
  th::ProcessMessages();
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_TRUE(gone);
}

TEST_F(BalloonTest, DeactivationClosesWithOption) {
  bool gone = false;
  auto* balloon = new TrackedBalloon(&gone);
  POINT anchor{500, 500};
  // 0x87E00 contains 0x1000, so closing the window also deletes the object.
  ASSERT_TRUE(balloon->Create(nullptr, L"T", L"C", &anchor, 0x87E00));
  HWND h = balloon->m_hWnd;
  ::SendMessageW(h, WM_ACTIVATEAPP, FALSE, 0);
  th::ProcessMessages();
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_TRUE(gone);
}

TEST_F(BalloonTest, TimeoutClosesOnlyWhenSet) {
  // At 1400 ms both balloons are still open. Another 200 ms makes 1600, past the 1500 limit, while
  // a timeout of 0 means the balloon doesn't close by itself.
  for (UINT timeout : {0u, 1500u}) {
    bool gone = false;
    auto* balloon = new TrackedBalloon(&gone);
    POINT anchor{500, 500};
    ASSERT_TRUE(balloon->Create(nullptr, L"T", L"C", &anchor, 0x1000 | 0x6000, nullptr, timeout));
    HWND h = balloon->m_hWnd;
    th::AdvanceClock(1400);
    EXPECT_TRUE(::IsWindow(h));
    th::AdvanceClock(200);
    th::ProcessMessages();
    EXPECT_EQ(::IsWindow(h) == FALSE, timeout != 0) << timeout;
    EXPECT_EQ(gone, timeout != 0);
    // The balloon without a timeout is destroyed by hand. It has to go within this pass, because
    // its destructor writes to a flag that ends with the loop body.
    if (!gone) ::DestroyWindow(h);
    EXPECT_TRUE(gone);
  }
}

TEST_F(BalloonTest, CloseButtonLinkAndAddressClicks) {
  POINT anchor{500, 500};
  {  // close button at the right of the header
    bool gone = false;
    auto* balloon = new TrackedBalloon(&gone);
    ASSERT_TRUE(balloon->Create(nullptr, L"Title", L"Content", &anchor, 0x1 | 0x1000 | 0x6000));
    RECT client{};
    ::GetClientRect(balloon->m_hWnd, &client);
    th::ClickAt(balloon->m_hWnd, client.right - 5, 5);
    th::ProcessMessages();
    EXPECT_TRUE(gone);
  }
  {  // link
    bool gone = false, called = false;
    auto* balloon = new TrackedBalloon(&gone);
    balloon->linkText = L"More";
    balloon->linkCallback = [&called] { called = true; };
    // 0x40000 is set along with the link text and callback; the themed drawing test combines them
    // too.
    ASSERT_TRUE(balloon->Create(nullptr, L"Title", L"Content", &anchor, 0x40000 | 0x1000 | 0x6000));
    ::UpdateWindow(balloon->m_hWnd);
    // Read after painting. It must not be empty, or the click two pixels inside its corner would
    // hit something else.
    RECT link = balloon->LinkRect();
    ASSERT_FALSE(::IsRectEmpty(&link));
    th::ClickAt(balloon->m_hWnd, link.left + 2, link.top + 2);
    th::ProcessMessages();
    EXPECT_TRUE(called);
    EXPECT_TRUE(gone);
  }
  {  // address: recorded, nothing run
    bool gone = false;
    auto* balloon = new TrackedBalloon(&gone);
    ASSERT_TRUE(balloon->Create(nullptr, L"Title", L"Content", &anchor, 0x1000 | 0x6000, L"https://example.org/"));
    // There is neither a close button nor a link here, so a click on the body counts as a click on
    // the address.
    th::ClickAt(balloon->m_hWnd, 10, 10);
    th::ProcessMessages();
    EXPECT_TRUE(gone);
    ASSERT_EQ(th::ShellRequests().size(), 1u);
    EXPECT_EQ(th::ShellRequests()[0].file, L"https://example.org/");
    // With an empty verb the shell applies its default action for the address.
    EXPECT_TRUE(th::ShellRequests()[0].verb.empty());
    EXPECT_EQ(th::ShellRequests()[0].show, SW_SHOWNORMAL);
  }
}

TEST_F(BalloonTest, ClassicDrawingIsFramedRoundedBodyOnInfoBackground) {
  th::SetThemesActive(false);
  POINT anchor{300, 200};
  CBalloonHelp balloon;
  balloon.SetIconFromStock(SIID_WARNING);
  // The stock icon has to be in the list before Create.
  ASSERT_NE(balloon.IconList(), nullptr);
  ASSERT_TRUE(balloon.Create(nullptr, L"Invalid value", L"The value must lie between 1 and 10.", &anchor,
                             0x1 | 0x6000));
  HWND h = balloon.m_hWnd;
  ::RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(th::WriteWindowPng(h, "balloon_classic.png"));
  RECT client{};
  ::GetClientRect(h, &client);
  const COLORREF back = ::GetSysColor(COLOR_INFOBK);
  // The client area's own corner is plain background: the frame and the rounding lie outside it.
  EXPECT_EQ(th::WindowPixel(h, client.right - 1, client.bottom - 1), back);
  EXPECT_EQ(th::WindowPixel(h, client.right / 2, client.bottom - 1), back);
  bool iconDrawn = false;  // the warning icon at the left of the header
  // A single pixel that differs from the background proves an icon, whatever its shape or colours.
  for (int y = 0; y < 16 && !iconDrawn; ++y)
    for (int x = 0; x < 16 && !iconDrawn; ++x) iconDrawn = th::WindowPixel(h, x, y) != back;
  EXPECT_TRUE(iconDrawn);
  bool contentDrawn = false;
  // Looks for one pixel of the pure text colour in the lower half, away from the title in the
  // header.
  for (int x = 0; x < client.right && !contentDrawn; ++x)
    for (int y = client.bottom / 2; y < client.bottom && !contentDrawn; ++y)
      contentDrawn = th::WindowPixel(h, x, y) == ::GetSysColor(COLOR_INFOTEXT);
  EXPECT_TRUE(contentDrawn);
  ::DestroyWindow(h);
}

TEST_F(BalloonTest, ThemedDrawingUsesTheBalloonAndStemParts) {
  th::SetThemesActive(true);
  // In the lower right quarter, so the tail is at the bottom; theme drawing must leave the tip on
  // the anchor.
  POINT anchor{1500, 900};
  CBalloonHelp balloon;
  balloon.SetIconFromStock(SIID_INFO);
  balloon.linkText = L"Details";
  ASSERT_TRUE(balloon.Create(nullptr, L"Themed", L"Drawn with the tooltip theme.", &anchor, 0x1 | 0x40000 | 0x6000));
  HWND h = balloon.m_hWnd;
  EXPECT_TRUE(balloon.Themed());
  ::RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(th::WriteWindowPng(h, "balloon_themed.png"));
  RECT r = WindowRect(h);
  EXPECT_EQ(r.left + balloon.TailPoints()[1].x, anchor.x);
  EXPECT_EQ(r.top + balloon.TailPoints()[1].y, anchor.y);
  EXPECT_FALSE(::IsRectEmpty(&balloon.LinkRect()));
  ::DestroyWindow(h);
}

TEST_F(BalloonTest, AnchorWindowCornerPlusOffsetUnlessAPointIsGiven) {
  HWND target = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 600, 400, 100, 30, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(target, nullptr);
  CBalloonHelp balloon;
  balloon.anchorWindow = target;
  // The offset counts from the window's upper left corner: (600, 400) plus (10, 30) gives (610,
  // 430), at the lower edge of the 30 pixel high window.
  balloon.anchorOffset = POINT{10, 30};
  ASSERT_TRUE(balloon.Create(nullptr, L"T", L"C", nullptr, 0x6000));
  EXPECT_EQ(balloon.anchorPoint.x, 610);
  EXPECT_EQ(balloon.anchorPoint.y, 430);
  RECT r = WindowRect(balloon.m_hWnd);
  EXPECT_EQ(r.left + balloon.TailPoints()[1].x, 610);
  POINT given{200, 200};
  // Creates the same object again. The point now given wins over the anchor window, which the
  // balloon drops.
  ASSERT_TRUE(balloon.Create(nullptr, L"T", L"C", &given, 0x6000));
  EXPECT_EQ(balloon.anchorWindow, nullptr);
  EXPECT_EQ(balloon.anchorPoint.x, 200);
  ::DestroyWindow(balloon.m_hWnd);
  ::DestroyWindow(target);
}

// Systems of version 5.1 draw visual styles, but not the balloon's theme parts.
TEST(BalloonChild, OldSystem) {
  // Runs only in the process that ThemedOnlyFromVersion6 starts with this tag; an ordinary run
  // skips it.
  if (!oxtest::IsChild("version 5.1")) GTEST_SKIP();
  th::SetOsVersion(5, 1);
  th::SetThemesActive(true);
  // Theme support and a themed balloon are separate answers: on 5.1 the first is true and the
  // second false.
  EXPECT_TRUE(OSSupportsThemes());
  POINT anchor{500, 500};
  CBalloonHelp balloon;
  ASSERT_TRUE(balloon.Create(nullptr, L"T", L"C", &anchor, 0x6000));
  EXPECT_FALSE(balloon.Themed());
  ::DestroyWindow(balloon.m_hWnd);
}

TEST_F(BalloonTest, ThemedOnlyFromVersion6) {
  // The old version is tried in a process of its own, so its setting can't reach the checks that
  // follow here.
  oxtest::ChildResult r = oxtest::RunInFreshProcess("BalloonChild.OldSystem", "version 5.1");
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  th::SetThemesActive(true);
  POINT anchor{500, 500};
  CBalloonHelp balloon;
  ASSERT_TRUE(balloon.Create(nullptr, L"T", L"C", &anchor, 0x6000));
  EXPECT_TRUE(balloon.Themed());
  ::DestroyWindow(balloon.m_hWnd);
}

// The header is as wide as what drawing puts in it: icon, margin, title,
// margin, close button.
TEST_F(BalloonTest, HeaderWidthCountsTheMarginBeforeTheCloseButton) {
  th::SetThemesActive(false);
  POINT anchor{500, 500};
  LONG widths[2] = {};
  int margin = 0;
  // The value is both the option bit for the close button and the index into widths.
  for (UINT close : {0u, 1u}) {
    CBalloonHelp balloon;
    HBITMAP icon = SolidBitmap(RGB(0, 160, 0));
    balloon.SetIconFromBitmap(icon, ::GetSysColor(COLOR_INFOBK));
    DeleteObject(icon);
    // The title must be wider than the content. Otherwise the content would set the width and hide
    // what the close button adds.
    ASSERT_TRUE(balloon.Create(nullptr, L"A title wider than the content", L"x", &anchor, close | 0x6000));
    widths[close] = balloon.GetBalloonSize().cx;
    margin = balloon.Margin();
    ::DestroyWindow(balloon.m_hWnd);
  }
  // The button is 14 wide, plus the one margin that separates it from the title.
  EXPECT_EQ(widths[1] - widths[0], 14 + margin);
}

// Without layout 0x2000 the close button stands after a left icon, and is hit
// where it is drawn.
TEST_F(BalloonTest, CloseButtonAtTheLeftIsDrawnAndHitAfterTheIcon) {
  th::SetThemesActive(false);
  POINT anchor{500, 500};
  bool gone = false;
  auto* balloon = new TrackedBalloon(&gone);
  const COLORREF green = RGB(0, 160, 0);
  HBITMAP icon = SolidBitmap(green);
  balloon->SetIconFromBitmap(icon, ::GetSysColor(COLOR_INFOBK));
  // Deleted before the balloon is shown: the icon drawn later must not depend on the caller's
  // bitmap.
  DeleteObject(icon);
  // The last argument, 0x1001, is the layout, here without 0x2000. The 0x6000 before it belongs to
  // the options, a separate set of bits.
  ASSERT_TRUE(balloon->Create(nullptr, L"Title", L"Content", &anchor, 0x1 | 0x1000 | 0x6000, nullptr, 0, 0x1001));
  HWND h = balloon->m_hWnd;
  ::RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(th::WindowPixel(h, 8, 2 + 8), green);  // the icon is not covered
  // The icon takes 16 pixels and a margin follows. With a margin of 4, for example, the button
  // would start at 20, be probed at 21 and be clicked at 27, the middle of its 14 pixels.
  const int closeLeft = 16 + balloon->Margin();
  EXPECT_NE(th::WindowPixel(h, closeLeft + 1, 1), ::GetSysColor(COLOR_INFOBK));
  RECT client{};
  ::GetClientRect(h, &client);
  // With layout 0x2000 the button would be at this end. The click must leave the balloon open, and
  // the check is an ASSERT because the steps after it need the window.
  th::ClickAt(h, client.right - 3, 3);  // nothing there
  th::ProcessMessages();
  ASSERT_FALSE(gone);
  th::ClickAt(h, closeLeft + 7, 7);
  th::ProcessMessages();
  EXPECT_TRUE(gone);
}

// The balloon holds the capture from its creation: a release elsewhere opens
// nothing, and only web addresses go to the shell.
TEST_F(BalloonTest, AddressOpensOnlyForAReleaseOverTheBalloonAndOnlyOnTheWeb) {
  POINT anchor{500, 500};
  {
    bool gone = false;
    auto* balloon = new TrackedBalloon(&gone);
    ASSERT_TRUE(balloon->Create(nullptr, L"Title", L"Content", &anchor, 0x1000 | 0x6000, L"https://example.org/"));
    HWND h = balloon->m_hWnd;
    ASSERT_EQ(::GetCapture(), h);
    // A screen position far from the balloon at (500, 500). The capture still brings the click to
    // the balloon, which must ignore it.
    th::Click(1500, 100);
    th::ProcessMessages();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(th::ShellRequests().empty());
    ::DestroyWindow(h);
    EXPECT_TRUE(gone);
  }
  // A scheme that is not for the web, a bare program name, and a web scheme with nothing after it.
  // The click closes the balloon in each case, but no request reaches the shell.
  for (const wchar_t* address : {L"file:///etc/passwd", L"calc.exe", L"https:"}) {
    bool gone = false;
    auto* balloon = new TrackedBalloon(&gone);
    ASSERT_TRUE(balloon->Create(nullptr, L"Title", L"Content", &anchor, 0x1000 | 0x6000, address));
    th::ClickAt(balloon->m_hWnd, 10, 10);
    th::ProcessMessages();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(th::ShellRequests().empty()) << testing::PrintToString(std::wstring(address));
  }
}

TEST_F(BalloonTest, HideHidesAtOnce) {
  POINT anchor{500, 500};
  bool gone = false;
  auto* balloon = new TrackedBalloon(&gone);
  ASSERT_TRUE(balloon->Create(nullptr, L"T", L"C", &anchor, 0x1000 | 0x6000));
  HWND h = balloon->m_hWnd;
  ASSERT_TRUE(::IsWindowVisible(h));
  // Hiding takes effect at once, but the window lives until the queue is pumped, and the object is
  // deleted along with it. After the pump the pointer must not be used.
  balloon->Hide();
  EXPECT_TRUE(::IsWindow(h));
  EXPECT_FALSE(::IsWindowVisible(h));
  th::ProcessMessages();
  EXPECT_TRUE(gone);
}

// A self-deleting balloon whose Create fails is deleted once: by Create when
// no window was made, through its final message when one was.
TEST_F(BalloonTest, FailedCreateDeletesASelfDeletingBalloonOnce) {
  POINT anchor{500, 500};
  bool gone = false;
  auto* orphan = new TrackedBalloon(&gone);
  // The parent handle names no window, so creation fails before the balloon receives a message,
  // and Create itself has to delete the object.
  EXPECT_FALSE(orphan->Create(reinterpret_cast<HWND>(0x7654321), L"T", L"C", &anchor, 0x1000 | 0x6000));
  EXPECT_TRUE(gone);
  gone = false;
  auto* refused = new RefusingBalloon(&gone);
  // Here a window existed for a moment, so its final message does the deleting and Create must not
  // do it again.
  EXPECT_FALSE(refused->Create(nullptr, L"T", L"C", &anchor, 0x1000 | 0x6000));
  EXPECT_TRUE(gone);
  // Declared before the balloon, so it is still alive when the balloon's destructor writes to it
  // at the end of the test.
  bool kept = false;
  TrackedBalloon owned(&kept);
  // Without 0x1000 a failed Create must leave the object alone, since it lives on the stack.
  EXPECT_FALSE(owned.Create(reinterpret_cast<HWND>(0x7654321), L"T", L"C", &anchor, 0x6000));
  EXPECT_FALSE(kept);
}
