// Painting into the backing images: update regions, children clipped to themselves,
// scrolling, window regions and pictures of windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/testhooks/sysparams_hooks.h"
#include "platform/win32/user.h"
#include "platform/win32/wingdi.h"

namespace {

using namespace win32::testhooks;

// WM_PAINT and WM_ERASEBKGND in order of arrival. FillProc notes WM_PAINT before calling
// BeginPaint, so an erase caused by that call follows it.
std::vector<std::pair<HWND, UINT>> g_paints;
// One update rectangle per WM_PAINT. Erases are not counted here, so the indexes differ from those
// of g_paints once an erase is logged.
std::vector<RECT> g_rcPaint;

// Paints its client area in the colour kept in GWLP_USERDATA.
LRESULT CALLBACK FillProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    g_paints.emplace_back(h, msg);
    PAINTSTRUCT ps;
    // BeginPaint validates the update region; without it the window would stay due and WM_PAINT
    // would come again. The device context it returns is clipped to that region.
    HDC hdc = BeginPaint(h, &ps);
    g_rcPaint.push_back(ps.rcPaint);
    // The colour is read at paint time, so changing GWLP_USERDATA affects later paints only and
    // leaves existing pixels as they are.
    HBRUSH b = CreateSolidBrush(COLORREF(GetWindowLongPtrW(h, GWLP_USERDATA)));
    RECT r;
    GetClientRect(h, &r);
    // Fills the whole client area, but the clipping keeps pixels outside the update region. The
    // scrolling test depends on this to tell repainted parts from old ones.
    FillRect(hdc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  // The device context comes in wParam, and no update region is involved, so BeginPaint has no
  // place here. The message is not logged, which keeps g_paints free of pictures taken of hidden
  // windows.
  if (msg == WM_PRINTCLIENT) {
    HBRUSH b = CreateSolidBrush(COLORREF(GetWindowLongPtrW(h, GWLP_USERDATA)));
    RECT r;
    GetClientRect(h, &r);
    FillRect(reinterpret_cast<HDC>(wp), &r, b);
    DeleteObject(b);
    return 0;
  }
  // Noted, then left to the default handling, which fills with the class brush.
  if (msg == WM_ERASEBKGND) g_paints.emplace_back(h, msg);
  return DefWindowProcW(h, msg, wp, lp);
}

class Painting : public ::testing::Test {
 protected:
  void SetUp() override {
    g_paints.clear();
    g_rcPaint.clear();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FillProc;
    wc.lpszClassName = L"Fill";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }
  static HWND Make(DWORD style, COLORREF colour, int x, int y, int w, int h, HWND parent = nullptr) {
    HWND hw = CreateWindowExW(0, L"Fill", L"", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    // The colour is stored only after creation. That is early enough because WM_PAINT waits for
    // the queue; a paint during creation would find 0, which is black.
    SetWindowLongPtrW(hw, GWLP_USERDATA, LONG_PTR(colour));
    return hw;
  }
};

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

TEST_F(Painting, ParentsPaintBeforeChildrenWhichStayInsideThemselves) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, kRed, 0, 0, 100, 100);
  HWND child = Make(WS_CHILD | WS_VISIBLE, kBlue, 10, 10, 30, 30, top);
  ProcessMessages();
  // Stops the test here if there are too few entries for the indexing below.
  ASSERT_GE(g_paints.size(), 3u);
  EXPECT_EQ(g_paints[0], (std::pair<HWND, UINT>{top, WM_PAINT}));
  EXPECT_EQ(g_paints[1], (std::pair<HWND, UINT>{top, WM_ERASEBKGND}));  // from BeginPaint
  EXPECT_EQ(g_paints[2], (std::pair<HWND, UINT>{child, WM_PAINT}));
  EXPECT_EQ(WindowPixel(top, 5, 5), kRed);
  EXPECT_EQ(WindowPixel(top, 20, 20), kBlue);
  // The child starts at 10 and is 30 wide, so it covers 10 to 39 in both directions; 40 belongs to
  // the parent again.
  EXPECT_EQ(WindowPixel(top, 40, 40), kRed);  // the child's right and bottom edges are outside it
  // Coordinates count from the named window's own client area: the child's 0,0 is the parent's
  // 10,10.
  EXPECT_EQ(WindowPixel(child, 0, 0), kBlue);
  // Nothing is due any more.
  g_paints.clear();
  // The first round validated both windows, so a second round must bring neither a paint nor an
  // erase.
  ProcessMessages();
  EXPECT_TRUE(g_paints.empty());
}

TEST_F(Painting, InvalidationAndUpdateWindow) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, kRed, 0, 0, 100, 100);
  ProcessMessages();
  g_paints.clear();
  g_rcPaint.clear();
  RECT part{10, 20, 30, 40};
  // FALSE asks for no background erase, which is why a single entry is expected below instead of a
  // WM_PAINT and a WM_ERASEBKGND.
  InvalidateRect(top, &part, FALSE);
  RECT up;
  EXPECT_TRUE(GetUpdateRect(top, &up, FALSE));
  EXPECT_TRUE(EqualRect(&up, &part));
  UpdateWindow(top);  // at once, without the queue
  ASSERT_EQ(g_paints.size(), 1u);  // no erase was asked for
  EXPECT_TRUE(EqualRect(&g_rcPaint[0], &part));
  // Painting has validated the rectangle, so no update region is left.
  EXPECT_FALSE(GetUpdateRect(top, &up, FALSE));
  // A hidden window is not painted until it shows.
  ShowWindow(top, SW_HIDE);
  g_paints.clear();
  InvalidateRect(top, nullptr, TRUE);
  ProcessMessages();
  EXPECT_TRUE(g_paints.empty());
}

TEST_F(Painting, ClipChildrenAndClipSiblings) {
  HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kRed, 0, 0, 100, 100);
  HWND a = Make(WS_CHILD | WS_VISIBLE, kBlue, 10, 10, 40, 40, top);
  // The first window covers 10 to 49 and this one 30 to 69, so they overlap from 30 to 49.
  // Children keep their creation order, which puts the earlier one on top, and WS_CLIPSIBLINGS
  // keeps this one from drawing over it.
  HWND b = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, kGreen, 30, 30, 40, 40, top);  // below a
  ProcessMessages();
  EXPECT_EQ(WindowPixel(top, 35, 35), kBlue);   // b leaves a's corner alone
  EXPECT_EQ(WindowPixel(top, 60, 60), kGreen);
  // With WS_CLIPCHILDREN the parent's repaint leaves the children's pixels.
  g_paints.clear();
  InvalidateRect(top, nullptr, TRUE);
  ProcessMessages();
  // The two entries are the parent's WM_PAINT and its WM_ERASEBKGND; the children are not
  // invalidated along with it.
  EXPECT_EQ(g_paints.size(), 2u);  // the parent only
  EXPECT_EQ(WindowPixel(top, 20, 20), kBlue);
  (void)a;
  (void)b;
}

TEST_F(Painting, ScrollWindowExMovesPixelsAndChildren) {
  HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kRed, 0, 0, 100, 100);
  HWND child = Make(WS_CHILD | WS_VISIBLE, kBlue, 0, 50, 20, 20, top);
  ProcessMessages();
  // The window is already painted red. With green set now, any green pixel later proves a repaint,
  // and any red one proves there was none.
  SetWindowLongPtrW(top, GWLP_USERDATA, LONG_PTR(kGreen));  // what it paints from now on
  RECT uncovered;
  // Moving everything up by 30 uncovers the bottom 30 rows, 70 to 99. SW_INVALIDATE marks just
  // those for painting, and SW_SCROLLCHILDREN takes the child from 50 to 20.
  int kind = ScrollWindowEx(top, 0, -30, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE | SW_SCROLLCHILDREN);
  EXPECT_EQ(kind, SIMPLEREGION);
  EXPECT_EQ(uncovered.top, 70);
  EXPECT_EQ(uncovered.bottom, 100);
  RECT r;
  // The parent sits at 0,0 without a frame, so the child's screen position equals its position in
  // the parent.
  GetWindowRect(child, &r);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(WindowPixel(top, 5, 25), kBlue);   // the moved pixels, before any repaint
  ProcessMessages();
  EXPECT_EQ(WindowPixel(top, 50, 10), kRed);   // not repainted
  EXPECT_EQ(WindowPixel(top, 50, 80), kGreen);  // uncovered and repainted
}

TEST_F(Painting, WindowRegionsClipPaintingAndHitTesting) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, kRed, 0, 0, 100, 100);
  HRGN rgn = CreateRectRgn(0, 0, 50, 100);
  // Once the call succeeds, the region must not be used or deleted by the test, hence no
  // DeleteObject for it.
  EXPECT_EQ(SetWindowRgn(top, rgn, TRUE), 1);  // the window owns it now
  ProcessMessages();
  EXPECT_EQ(WindowPixel(top, 10, 10), kRed);
  EXPECT_NE(WindowPixel(top, 70, 10), kRed);  // outside the region nothing was drawn
  // WM_NCHITTEST takes screen coordinates, which match the window's own because it sits at 0,0.
  // The region ends at 50, so 10 is inside and 70 is not.
  EXPECT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTCLIENT);
  EXPECT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(70, 10)), HTNOWHERE);
  // GetWindowRgn copies into a region that must already exist. This one stays the test's own and
  // is deleted.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(top, copy), SIMPLEREGION);
  DeleteObject(copy);
  // Outside its region the window does not catch the point, and no other window lies there.
  EXPECT_EQ(WindowFromPoint(POINT{70, 10}), nullptr);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), top);
}

TEST_F(Painting, HiddenWindowsArePicturedThroughWmPrint) {
  HWND top = Make(WS_POPUP | WS_BORDER, kRed, 0, 0, 60, 40);  // never shown
  HWND child = Make(WS_CHILD | WS_VISIBLE, kBlue, 10, 10, 10, 10, top);
  (void)child;
  // No WM_PAINT: each window draws itself into the picture (WM_PRINTCLIENT), the
  // child at its place inside the frame.
  EXPECT_EQ(WindowPixel(top, 30, 30), kRed);
  // The child covers 10 to 19 in both directions, so 12,12 falls on it, while 30,30 above is past
  // it.
  EXPECT_EQ(WindowPixel(top, 12, 12), kBlue);
  for (auto& p : g_paints) EXPECT_NE(p.second, UINT(WM_PAINT));
  std::string path = ::testing::TempDir() + "hidden_window.png";
  EXPECT_TRUE(WriteWindowPng(top, path.c_str()));
}

TEST_F(Painting, FramedWindowsHaveANonClientAreaAndAPicture) {
  HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kBlue, 100, 100, 300, 200);
  RECT wr, cr;
  GetWindowRect(top, &wr);
  GetClientRect(top, &cr);
  EXPECT_LT(cr.right, wr.right - wr.left);
  POINT o{0, 0};
  ClientToScreen(top, &o);
  // The client origin lies below the window's top by at least the caption height, with the frame
  // on top of that.
  EXPECT_GT(o.y - wr.top, GetSystemMetrics(SM_CYCAPTION) - 1);
  // Three screen points are probed: 12 pixels below the top edge for the caption, 2 pixels inside
  // the bottom right for the sizing corner, and 5 pixels into the client area.
  EXPECT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(o.x + 5, wr.top + 12)), HTCAPTION);
  EXPECT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(wr.right - 2, wr.bottom - 2)), HTBOTTOMRIGHT);
  EXPECT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(o.x + 5, o.y + 5)), HTCLIENT);
  EXPECT_EQ(WindowPixel(top, 5, 5), kBlue);
  std::string path = ::testing::TempDir() + "framed_window.png";
  ASSERT_TRUE(WriteWindowPng(top, path.c_str()));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[4] = {};
  EXPECT_EQ(std::fread(sig, 1, 4, f), 4u);
  std::fclose(f);
  // A PNG file starts with the byte 0x89 followed by the letters PNG, so the second byte is a P.
  EXPECT_EQ(sig[1], 'P');
}

}  // namespace

namespace {
int g_colourChanges = 0;
// Does no painting of its own, so the client pixels show what the default handling makes of the
// class brush.
LRESULT CALLBACK BackgroundProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SYSCOLORCHANGE) ++g_colourChanges;
  return DefWindowProcW(h, msg, wp, lp);
}

TEST(SystemTable, ChangedColoursReachWindowsAndTheirBrushes) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BackgroundProc;
  wc.lpszClassName = L"Background";
  // Names a system colour instead of a fixed one, so the same class setting gives a new colour
  // once the table changes.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND w = CreateWindowExW(0, L"Background", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(WindowPixel(w, 10, 10), GetSysColor(COLOR_WINDOW));
  SetSystemColor(COLOR_WINDOW, RGB(10, 20, 30));
  // There is one window of this class, so one change of colour must bring one message.
  EXPECT_EQ(g_colourChanges, 1);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(10, 20, 30));
  // The test runs no message loop in between, so the new colour must be there by the time the
  // pixel is read.
  EXPECT_EQ(WindowPixel(w, 10, 10), RGB(10, 20, 30));  // repainted with the same stock brush
  SetSystemMetric(SM_CYCAPTION, 40);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 40);
  // Drops the changed colour, so COLOR_WINDOW is white again.
  ResetSystemTable();
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
  SwapMouseButton(TRUE);
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
}
}  // namespace
