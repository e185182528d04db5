// CWindowImpl: class registration, message maps and the final-message hook.
#include <gtest/gtest.h>

#include <vector>

#include "platform/atl/atlwin.h"
#include "platform/win32/testhooks/input_hooks.h"

namespace {

// Holds the messages that the recording handlers saw, in order. This and the counter are globals
// because a window object that deletes itself can't be asked afterwards.
std::vector<UINT> g_handled;
int g_finals = 0;

// Not a window itself: its map is reached only through the chain entry in Tip.
class Base : public ATL::CMessageMap {
 public:
  BEGIN_MSG_MAP(Base)
    MESSAGE_HANDLER(WM_USER + 2, OnBase)
  END_MSG_MAP()
  LRESULT OnBase(UINT, WPARAM, LPARAM, BOOL&) { return 22; }
};

class Tip : public ATL::CWindowImpl<Tip, ATL::CWindow, ATL::CWinTraits<WS_POPUP, WS_EX_TOOLWINDOW>> {
 public:
  // The last argument is a colour index, not a brush. The class gets index + 1 as its background,
  // which the first test checks.
  DECLARE_WND_CLASS_EX(L"TestTip", CS_DBLCLKS | CS_SAVEBITS, COLOR_INFOBK)
  explicit Tip(bool selfDelete) : selfDelete_(selfDelete) {}

  BEGIN_MSG_MAP(Tip)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDouble)
    MESSAGE_HANDLER(WM_USER + 1, OnPassOn)
    COMMAND_ID_HANDLER(7, OnCommand)
    CHAIN_MSG_MAP_MEMBER(base_)
  END_MSG_MAP()

  LRESULT OnCreate(UINT msg, WPARAM, LPARAM, BOOL&) {
    g_handled.push_back(msg);
    return 0;
  }
  LRESULT OnDouble(UINT msg, WPARAM, LPARAM, BOOL&) {
    g_handled.push_back(msg);
    return 0;
  }
  LRESULT OnPassOn(UINT msg, WPARAM, LPARAM, BOOL& handled) {
    g_handled.push_back(msg);
    // Clearing the flag discards the 99 and lets the search go on. Neither the rest of the map nor
    // Base handles WM_USER + 1, so the default procedure answers.
    handled = FALSE;  // DefWindowProc gets it: 0
    return 99;
  }
  LRESULT OnCommand(WORD, WORD id, HWND, BOOL&) { return id * 2; }
  void OnFinalMessage(HWND) override {
    ++g_finals;
    // Must stay the last statement, as no member may be touched after it. The hook runs once the
    // window is finished, so nothing needs the object any more.
    if (selfDelete_) delete this;
  }

 private:
  bool selfDelete_;
  Base base_;
};

TEST(AtlWindow, ClassMessageMapAndFinalMessage) {
  g_handled.clear();
  g_finals = 0;
  Tip tip(false);
  // Left, top, right, bottom: a window of 100 by 50, so the double click at (5, 5) falls inside
  // it.
  RECT r{10, 10, 110, 60};
  HWND h = tip.Create(nullptr, r, L"tip", WS_POPUP | WS_VISIBLE);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(tip.m_hWnd, h);
  // Creation sends other messages too, but they have no handler here and leave no record.
  EXPECT_EQ(g_handled, std::vector<UINT>{WM_CREATE});
  EXPECT_EQ(tip.GetExStyle() & WS_EX_TOOLWINDOW, DWORD(WS_EX_TOOLWINDOW));  // from the traits
  wchar_t cls[32];
  GetClassNameW(h, cls, 32);
  EXPECT_STREQ(cls, L"TestTip");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  ASSERT_TRUE(GetClassInfoExW(nullptr, L"TestTip", &wc));
  EXPECT_TRUE(wc.style & CS_DBLCLKS);
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1));
  EXPECT_EQ(tip.SendMessageW(WM_USER + 1), 0);      // passed on
  EXPECT_EQ(tip.SendMessageW(WM_USER + 2), 22);     // from the chained map
  // The low word of wParam is the command id 7, which the handler doubles to 14.
  EXPECT_EQ(tip.SendMessageW(WM_COMMAND, 7), 14);
  win32::testhooks::DoubleClickAt(h, 5, 5);         // CS_DBLCLKS from the class
  EXPECT_EQ(g_handled.back(), UINT(WM_LBUTTONDBLCLK));
  tip.DestroyWindow();
  EXPECT_EQ(g_finals, 1);
  EXPECT_EQ(tip.m_hWnd, nullptr);
  // A second window of the class registers nothing new, and an object may delete itself at the end.
  auto* self = new Tip(true);
  // No style is given this time, so WS_POPUP comes from the traits.
  HWND h2 = self->Create(nullptr, r, L"again");
  ASSERT_NE(h2, nullptr);
  // The object is gone after this call, so self must not be used; the counter is the remaining
  // evidence.
  DestroyWindow(h2);
  EXPECT_EQ(g_finals, 2);
}

// A subclassed window offers each message to Tip's map first and passes unhandled ones to the edit
// control's procedure.
TEST(AtlWindow, SubclassingKeepsTheOldProcedureBelow) {
  HWND edit = CreateWindowExW(0, L"EDIT", L"abc", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  g_finals = 0;
  {
    Tip tip(false);
    ASSERT_TRUE(tip.SubclassWindow(edit));
    EXPECT_EQ(tip.GetWindowTextLengthW(), 3);  // WM_GETTEXTLENGTH reaches the edit's own procedure
    EXPECT_EQ(tip.SendMessageW(WM_USER + 2), 22);
    // Must happen before tip goes out of scope, or the edit window would keep calling into a
    // destroyed object.
    EXPECT_EQ(tip.UnsubclassWindow(), edit);
  }
  // The same message gave 22 while subclassed; 0 shows that the map is out of the path.
  EXPECT_EQ(SendMessageW(edit, WM_USER + 2, 0, 0), 0);
  DestroyWindow(edit);
  // The window was destroyed after being released from Tip, so the final-message hook must not
  // have run.
  EXPECT_EQ(g_finals, 0);
}

}  // namespace
