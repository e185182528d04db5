// Message order of creation, sizing, showing and destruction, as Windows sends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/user.h"

namespace {

// Pairs each message with its window, so an expected list checks who got a message as well as
// when.
struct Logged {
  HWND window;
  UINT message;
  // Member-wise equality lets EXPECT_EQ compare two whole vectors of entries.
  bool operator==(const Logged& o) const { return window == o.window && message == o.message; }
};
// Filled while the window calls under test run. SetUp empties it, and tests clear it again after
// preparing their windows, so a list holds only the step being checked.
std::vector<Logged> g_log;
bool g_logging = true;

// Logs before calling DefWindowProcW, so messages sent from inside the default handling land after
// the one that caused them: WM_WINDOWPOSCHANGED stands before the WM_MOVE and WM_SIZE it gives
// rise to.
LRESULT CALLBACK LogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The messages whose order the tables check.
  switch (msg) {
    case WM_GETMINMAXINFO: case WM_NCCREATE: case WM_NCCALCSIZE: case WM_CREATE: case WM_SIZE: case WM_MOVE:
    case WM_SHOWWINDOW: case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED: case WM_ACTIVATEAPP:
    case WM_NCACTIVATE: case WM_ACTIVATE: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_DESTROY:
    case WM_NCDESTROY: case WM_PARENTNOTIFY: case WM_NCPAINT: case WM_ERASEBKGND: case WM_PAINT:
      if (g_logging) g_log.push_back({h, msg});
      break;
    default: break;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Registers the window class anew for each test. The class name has to be free whenever SetUp
// runs, since registering a name twice fails.
class MessageOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = L"OrderWindow";
    // A class brush may be a system colour index plus one; the one keeps index 0 apart from a null
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }
  // The messages of creation are sent before CreateWindowExW returns, so a test can only build its
  // expected list, which needs the handle, afterwards. The sizing test relies on the 200x150 start
  // size.
  static HWND Make(DWORD style, HWND parent = nullptr) {
    return CreateWindowExW(0, L"OrderWindow", L"w", style, 10, 10, 200, 150, parent, nullptr, nullptr, nullptr);
  }
};

// Text for a failed comparison: decimal message numbers in log order, without the windows.
// WM_CREATE followed by WM_SIZE gives "1 5 ".
std::string Names(const std::vector<Logged>& log) {
  std::string s;
  for (auto& l : log) s += std::to_string(l.message) + " ";
  return s;
}

TEST_F(MessageOrder, CreatingAHiddenAndAVisibleTopLevelWindow) {
  HWND hidden = Make(WS_OVERLAPPEDWINDOW);
  // A window created hidden is sized and placed but gets no show, activation or focus message.
  std::vector<Logged> expected = {{hidden, WM_GETMINMAXINFO}, {hidden, WM_NCCREATE}, {hidden, WM_NCCALCSIZE},
                                  {hidden, WM_CREATE},        {hidden, WM_SIZE},     {hidden, WM_MOVE}};
  EXPECT_EQ(g_log, expected) << Names(g_log);
  g_log.clear();
  HWND shown = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Activation is nested in the position change: it starts after WM_WINDOWPOSCHANGING, and
  // WM_WINDOWPOSCHANGED comes only once the focus is set. The hidden window takes part through
  // WM_ACTIVATEAPP alone, as that goes to the application's top-level windows.
  expected = {{shown, WM_GETMINMAXINFO}, {shown, WM_NCCREATE},     {shown, WM_NCCALCSIZE},
              {shown, WM_CREATE},        {shown, WM_SIZE},         {shown, WM_MOVE},
              {shown, WM_SHOWWINDOW},    {shown, WM_WINDOWPOSCHANGING},
              {shown, WM_ACTIVATEAPP},   {hidden, WM_ACTIVATEAPP},  // the application's first activation, top down
              {shown, WM_NCACTIVATE},    {shown, WM_ACTIVATE},     {shown, WM_SETFOCUS},
              {shown, WM_WINDOWPOSCHANGED}};
  EXPECT_EQ(g_log, expected) << Names(g_log);
  EXPECT_EQ(GetActiveWindow(), shown);
  EXPECT_EQ(GetFocus(), shown);
  // Painting waits for an empty queue: frame, background, then the client.
  g_log.clear();
  // WM_PAINT is logged first because the frame and background messages are sent while it is being
  // handled. The hidden window gets none of them.
  win32::testhooks::ProcessMessages();
  expected = {{shown, WM_PAINT}, {shown, WM_NCPAINT}, {shown, WM_ERASEBKGND}};
  EXPECT_EQ(g_log, expected) << Names(g_log);
}

TEST_F(MessageOrder, CreatingAVisibleChildTellsItsParent) {
  HWND top = Make(WS_POPUP);
  g_log.clear();
  HWND child = Make(WS_CHILD | WS_VISIBLE, top);
  // The parent hears of the child after the child has its size and place but before it is shown. A
  // child gets no WM_GETMINMAXINFO here and takes neither activation nor focus.
  std::vector<Logged> expected = {{child, WM_NCCREATE},  {child, WM_NCCALCSIZE},        {child, WM_CREATE},
                                  {child, WM_SIZE},      {child, WM_MOVE},              {top, WM_PARENTNOTIFY},
                                  {child, WM_SHOWWINDOW}, {child, WM_WINDOWPOSCHANGING}, {child, WM_WINDOWPOSCHANGED}};
  EXPECT_EQ(g_log, expected) << Names(g_log);
}

TEST_F(MessageOrder, SizingAndMovingComeThroughWindowPosChanged) {
  HWND top = Make(WS_OVERLAPPEDWINDOW);
  // One SetWindowPos call and the messages it must cause. SWP_NOMOVE makes x and y irrelevant,
  // SWP_NOSIZE does the same for cx and cy.
  struct Case {
    int x, y, cx, cy;
    UINT flags;
    std::vector<UINT> messages;
  } cases[] = {
      {10, 10, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
       {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {70, 80, 320, 220, SWP_NOZORDER | SWP_NOACTIVATE,
       {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
      {70, 80, 320, 220, SWP_NOZORDER | SWP_NOACTIVATE,
       {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED}},  // no change
  };
  // The rows share one window and build on each other, so their order matters. The first grows it
  // from 200x150 to 300x200, the second moves it to 50,60, and the third does both. The fourth
  // repeats the third's values, so WM_NCCALCSIZE, WM_MOVE and WM_SIZE drop out.
  for (auto& c : cases) {
    g_log.clear();
    SetWindowPos(top, nullptr, c.x, c.y, c.cx, c.cy, c.flags);
    std::vector<UINT> got;
    // Only one window exists here, so the message numbers are enough to compare.
    for (auto& l : g_log) got.push_back(l.message);
    EXPECT_EQ(got, c.messages) << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
  }
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 70);
  EXPECT_EQ(r.right - r.left, 320);
}

TEST_F(MessageOrder, ShowingWithoutActivationAndHiding) {
  HWND first = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Created without WS_VISIBLE, so the first window keeps the activation.
  HWND second = Make(WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(GetActiveWindow(), first);
  g_log.clear();
  ShowWindow(second, SW_SHOWNA);
  std::vector<Logged> expected = {{second, WM_SHOWWINDOW}, {second, WM_WINDOWPOSCHANGING}, {second, WM_WINDOWPOSCHANGED}};
  EXPECT_EQ(g_log, expected) << Names(g_log);
  EXPECT_EQ(GetActiveWindow(), first);
  g_log.clear();
  ShowWindow(second, SW_SHOWNOACTIVATE);  // already visible: no WM_SHOWWINDOW
  EXPECT_EQ(GetActiveWindow(), first);
  // SW_SHOW on a window already visible sends no WM_SHOWWINDOW either, but unlike the two calls
  // before it, it activates.
  ShowWindow(second, SW_SHOW);
  // The old window is deactivated before the new one is activated, and the focus moves after both.
  // No WM_ACTIVATEAPP appears, as the activation stays within the application.
  expected = {{second, WM_WINDOWPOSCHANGING}, {first, WM_NCACTIVATE}, {first, WM_ACTIVATE}, {second, WM_NCACTIVATE},
              {second, WM_ACTIVATE},          {first, WM_KILLFOCUS},  {second, WM_SETFOCUS}, {second, WM_WINDOWPOSCHANGED}};
  // The log was not cleared between the two ShowWindow calls, so it must hold at least these two
  // entries before the ones being compared.
  g_log.erase(g_log.begin(), g_log.begin() + 2);  // SW_SHOWNOACTIVATE's position change
  EXPECT_EQ(g_log, expected) << Names(g_log);
  g_log.clear();
  ShowWindow(second, SW_HIDE);
  // Hiding is finished first, position change included; only then does the activation pass to the
  // remaining visible window, followed by the focus.
  expected = {{second, WM_SHOWWINDOW}, {second, WM_WINDOWPOSCHANGING}, {second, WM_WINDOWPOSCHANGED},
              {second, WM_NCACTIVATE}, {second, WM_ACTIVATE},          {first, WM_NCACTIVATE},
              {first, WM_ACTIVATE},    {second, WM_KILLFOCUS},         {first, WM_SETFOCUS}};
  EXPECT_EQ(g_log, expected) << Names(g_log);
  EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(MessageOrder, DestroyingAnActiveWindowWithAChild) {
  HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = Make(WS_CHILD | WS_VISIBLE, top);
  g_log.clear();
  DestroyWindow(top);
  // The window is hidden and deactivated before anything is destroyed. With no other window to
  // take over, WM_ACTIVATEAPP reports that the application loses the activation. WM_DESTROY then
  // runs from parent to child and WM_NCDESTROY from child to parent, so the parent is still there
  // while its child goes.
  std::vector<Logged> expected = {{top, WM_WINDOWPOSCHANGING}, {top, WM_WINDOWPOSCHANGED}, {top, WM_NCACTIVATE},
                                  {top, WM_ACTIVATE},          {top, WM_ACTIVATEAPP},      {top, WM_KILLFOCUS},
                                  {top, WM_DESTROY},           {child, WM_DESTROY},        {child, WM_NCDESTROY},
                                  {top, WM_NCDESTROY}};
  EXPECT_EQ(g_log, expected) << Names(g_log);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(MessageOrder, DestroyingAChildTellsTheParentFirst) {
  HWND top = Make(WS_POPUP);
  HWND child = Make(WS_CHILD, top);
  g_log.clear();
  DestroyWindow(child);
  // The notice goes out only for a child destroyed by itself; in the test above, the child that
  // goes with its parent causes none. This child was never visible, so no hiding precedes
  // WM_DESTROY.
  std::vector<Logged> expected = {{top, WM_PARENTNOTIFY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}};
  EXPECT_EQ(g_log, expected) << Names(g_log);
}

}  // namespace
