// The virtual mouse and keyboard driving windows as a person would.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/user.h"

namespace {

using namespace win32::testhooks;

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Messages to all windows of the class in the order they arrive. Tests clear it midway to look
// only at what follows.
std::vector<Seen> g_seen;
// The answer to WM_MOUSEACTIVATE; 0 leaves the decision to DefWindowProcW.
LRESULT g_mouseActivate = 0;

// Records the input messages and still passes them on, because DefWindowProcW produces further
// ones, such as the context menu after a right click. Recording comes first, so a message that
// arises during the default handling is listed after its cause.
LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE || msg == WM_CONTEXTMENU ||
      msg == WM_CAPTURECHANGED || msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_KEYUP)
    g_seen.push_back({h, msg, wp, lp});
  if (msg == WM_MOUSEACTIVATE && g_mouseActivate) return g_mouseActivate;
  return DefWindowProcW(h, msg, wp, lp);
}

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    g_mouseActivate = 0;
    // The two classes share the procedure and differ only in CS_DBLCLKS.
    for (auto [name, style] : {std::pair{L"Plain", 0u}, std::pair{L"Double", UINT(CS_DBLCLKS)}}) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.style = style;
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = name;
      ASSERT_NE(RegisterClassExW(&wc), 0);
    }
  }
  // A visible window of 100 x 100 without a frame, so its client area begins exactly at x, y.
  // Windows placed at x = 0 and x = 200 do not overlap.
  static HWND Popup(LPCWSTR cls, int x, int y, DWORD ex = 0) {
    return CreateWindowExW(ex, cls, L"", WS_POPUP | WS_VISIBLE, x, y, 100, 100, nullptr, nullptr, nullptr, nullptr);
  }
  // The recorded messages of one window, without their parameters, in order of arrival.
  static std::vector<UINT> Messages(HWND h) {
    std::vector<UINT> out;
    for (auto& s : g_seen)
      if (s.window == h) out.push_back(s.message);
    return out;
  }
};

TEST_F(Input, DoubleClicksOnlyWithTheClassStyle) {
  HWND plain = Popup(L"Plain", 0, 0);
  HWND dbl = Popup(L"Double", 200, 0);
  DoubleClickAt(plain, 10, 10);
  DoubleClickAt(dbl, 10, 10);
  // The second click is at the same place, so there is only one mouse move.
  std::vector<UINT> twoClicks = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
  std::vector<UINT> withDouble = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
  EXPECT_EQ(Messages(plain), twoClicks);
  EXPECT_EQ(Messages(dbl), withDouble);
  // Too slow, or too far apart, is two clicks.
  g_seen.clear();
  ClickAt(dbl, 10, 10);
  win32::testhooks::ProcessMessages();
  // 20 pixels away from the first click. Even with CS_DBLCLKS the second press is then an ordinary
  // button down.
  ClickAt(dbl, 30, 10);
  EXPECT_EQ(Messages(dbl), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDOWN,
                                              WM_LBUTTONUP}));
}

TEST_F(Input, CaptureKeepsTheMouseMessages) {
  HWND a = Popup(L"Plain", 0, 0);
  HWND b = Popup(L"Plain", 200, 0);
  SetCapture(a);
  MoveMouse(250, 50);  // over b
  ClickAt(b, 5, 5);
  EXPECT_TRUE(Messages(b).empty());
  // One move from MoveMouse, then a move, a press and a release from ClickAt, all sent to a
  // although the mouse is over b.
  ASSERT_EQ(Messages(a).size(), 4u);
  EXPECT_EQ(GET_X_LPARAM(g_seen[0].lParam), 250);  // client coordinates of a
  ReleaseCapture();
  EXPECT_EQ(Messages(a).back(), UINT(WM_CAPTURECHANGED));
  ClickAt(b, 5, 5);
  // With the capture gone, the move, the press and the release reach b.
  EXPECT_EQ(Messages(b).size(), 3u);
  // A new capture tells the old one.
  SetCapture(a);
  g_seen.clear();
  SetCapture(b);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].window, a);
  // The window losing the capture is told which one takes it.
  EXPECT_EQ(g_seen[0].lParam, reinterpret_cast<LPARAM>(b));
  // Disabling a window cancels its capture.
  EnableWindow(b, FALSE);
  // b held the capture until it was disabled.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, OneMouseLeavePerTrackingRequest) {
  HWND a = Popup(L"Plain", 0, 0);
  MoveMouseTo(a, 50, 50);
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&t));
  MoveMouseTo(a, 60, 50);  // still inside
  MoveMouse(500, 500);
  MoveMouse(600, 500);
  // Going in and out once more gives no second leave, since the first one used up the request.
  MoveMouseTo(a, 50, 50);
  MoveMouse(500, 500);  // no request any more
  auto m = Messages(a);
  EXPECT_EQ(std::count(m.begin(), m.end(), UINT(WM_MOUSELEAVE)), 1);
  // Asked while the mouse is elsewhere, the leave comes at once.
  g_seen.clear();
  // The same request again, but the mouse is now at (500, 500), outside the window.
  TrackMouseEvent(&t);
  ProcessMessages();
  EXPECT_EQ(Messages(a), std::vector<UINT>{WM_MOUSELEAVE});
}

TEST_F(Input, RightClickGivesTheContextMenuAfterTheRelease) {
  HWND top = Popup(L"Plain", 0, 0);
  HWND child = CreateWindowExW(0, L"Plain", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr, nullptr, nullptr);
  ClickAt(child, 5, 5, Button::Right);
  // The menu message follows the release because DefWindowProcW creates it while handling
  // WM_RBUTTONUP.
  std::vector<UINT> expected = {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU};
  EXPECT_EQ(Messages(child), expected);
  // The child leaves it to DefWindowProc, which hands it to the parent.
  ASSERT_EQ(Messages(top), std::vector<UINT>{WM_CONTEXTMENU});
  // The parent still learns which window was clicked.
  EXPECT_EQ(g_seen.back().wParam, reinterpret_cast<WPARAM>(child));
  // The child begins at 10 and was clicked at 5.
  EXPECT_EQ(GET_X_LPARAM(g_seen.back().lParam), 15);  // screen coordinates
  // Swapped buttons: the physical left button is the logical right one.
  g_seen.clear();
  SetSwapButtons(true);
  ClickAt(child, 5, 5, Button::Left);
  // Index 0 is the mouse move before the press.
  EXPECT_EQ(Messages(child)[1], UINT(WM_RBUTTONDOWN));
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(Input, ClickActivatesUnlessTheWindowSaysNo) {
  HWND a = Popup(L"Plain", 0, 0);
  HWND b = Popup(L"Plain", 200, 0, WS_EX_NOACTIVATE);
  // Sets a known starting point, as creating the windows may itself have changed the active one.
  SetActiveWindow(a);
  g_mouseActivate = MA_NOACTIVATE;
  ClickAt(b, 5, 5);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(Messages(b).size(), 3u);  // the click still arrives
  g_mouseActivate = MA_NOACTIVATEANDEAT;
  g_seen.clear();
  ClickAt(b, 5, 5);
  EXPECT_EQ(Messages(b), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));  // the press is eaten, not the release
  // Back to the default answer, with which the click activates the window.
  g_mouseActivate = 0;
  ClickAt(b, 5, 5);
  EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(Input, KeysAndCharactersGoToTheFocus) {
  HWND a = Popup(L"Plain", 0, 0);
  SetFocus(a);
  // Covers small and capital letters, a digit, punctuation and a character outside ASCII. Only
  // WM_CHAR is compared, not the key messages around it.
  TypeText(L"a1B;\u00e9");
  std::vector<wchar_t> chars;
  for (auto& s : g_seen)
    if (s.message == WM_CHAR) chars.push_back(wchar_t(s.wParam));
  EXPECT_EQ(chars, (std::vector<wchar_t>{L'a', L'1', L'B', L';', L'\u00e9'}));
  // Ctrl and the left keys are told apart.
  KeyDown(VK_LCONTROL);
  EXPECT_NE(GetAsyncKeyState(VK_LCONTROL), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_RCONTROL), 0);
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL), 0);
  // The high bit says that the key is down. The low bit is the toggle state, so it is masked out.
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  g_seen.clear();
  PressKey('C');
  KeyUp(VK_LCONTROL);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  // At least two, because the release of the key is recorded as well.
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].wParam, WPARAM('C'));
  EXPECT_EQ(g_seen[1].message, UINT(WM_CHAR));
  // With Ctrl held a letter becomes its control character: 'C' is 0x43, and its low five bits are
  // 3.
  EXPECT_EQ(g_seen[1].wParam, WPARAM(3));  // Ctrl+C
  KeyDown(VK_LSHIFT);
  EXPECT_NE(GetAsyncKeyState(VK_LSHIFT), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_RSHIFT), 0);
  KeyUp(VK_LSHIFT);
}

TEST_F(Input, WheelGoesToTheFocusAndUpToItsParent) {
  HWND top = Popup(L"Plain", 0, 0);
  HWND child = CreateWindowExW(0, L"Plain", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr, nullptr, nullptr);
  SetFocus(child);
  // Only the child has the focus. It does not handle the message, so DefWindowProcW passes it on
  // to the parent.
  Wheel(-WHEEL_DELTA);
  ASSERT_EQ(Messages(child), std::vector<UINT>{WM_MOUSEWHEEL});
  // The delta sits in the high word and is signed; the macro keeps the minus sign.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(g_seen[0].wParam), -WHEEL_DELTA);
  EXPECT_EQ(Messages(top), std::vector<UINT>{WM_MOUSEWHEEL});
}

// The window and the wParam of each WM_ACTIVATEAPP: TRUE when the application gains the
// foreground, FALSE when it loses it.
std::vector<std::pair<HWND, WPARAM>> g_appActivation;
LRESULT CALLBACK AppProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ACTIVATEAPP) g_appActivation.emplace_back(h, wp);
  return DefWindowProcW(h, msg, wp, lp);
}

TEST_F(Input, AnotherApplicationTakingTheForegroundDeactivatesOurs) {
  g_appActivation.clear();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = AppProc;
  wc.lpszClassName = L"AppWindow";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND a = CreateWindowExW(0, L"AppWindow", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  // Never shown and owned by a. It is there to check that hidden windows are told too.
  HWND tip = CreateWindowExW(WS_EX_TOOLWINDOW, L"AppWindow", L"", WS_POPUP, 0, 0, 5, 5, a, nullptr, nullptr, nullptr);
  ASSERT_EQ(GetActiveWindow(), a);
  // Creating the windows already activated the application, so those messages are dropped first.
  g_appActivation.clear();
  // Null means that some other application takes the foreground.
  SwitchApplication(nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  // Every top-level window of the application hears of it, hidden ones too.
  ASSERT_EQ(g_appActivation.size(), 2u);
  EXPECT_EQ(g_appActivation[0].second, WPARAM(FALSE));
  // Searched for instead of indexed, so the order in which the two windows are told stays open.
  EXPECT_NE(std::find(g_appActivation.begin(), g_appActivation.end(), std::pair<HWND, WPARAM>{tip, FALSE}),
            g_appActivation.end());
  g_appActivation.clear();
  SwitchApplication(a);
  EXPECT_EQ(GetActiveWindow(), a);
  ASSERT_EQ(g_appActivation.size(), 2u);
  EXPECT_EQ(g_appActivation[0].second, WPARAM(TRUE));
}

TEST_F(Input, TheClassCursorIsSetOverTheClientArea) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hCursor = LoadCursorW(nullptr, IDC_CROSS);
  wc.lpszClassName = L"CrossWindow";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_CROSS), wc.hCursor);  // the system's cursors are shared
  EXPECT_NE(LoadCursorW(nullptr, IDC_WAIT), wc.hCursor);
  // The overlapped style gives a sizing frame, needed for the edge cursor below.
  HWND w = CreateWindowExW(0, L"CrossWindow", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                           nullptr, nullptr);
  MoveMouseTo(w, 20, 20);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS));
  RECT r;
  GetWindowRect(w, &r);
  // r.right is exclusive, so the last column of the frame is one to the left. Half the height
  // keeps away from the corners, which size in two directions.
  MoveMouse(r.right - 1, (r.top + r.bottom) / 2);  // the right edge of the frame
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
  POINT p;
  GetCursorPos(&p);
  // The mouse really is on the edge and was not moved elsewhere.
  EXPECT_EQ(p.x, r.right - 1);
}

}  // namespace
