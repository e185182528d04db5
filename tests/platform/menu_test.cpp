// Menus built in code and from the resource script; popup menus answered by the responder.
#include <gtest/gtest.h>

#include "platform/win32/menu.h"
#include "platform/win32/testhooks/menu_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"

namespace {

using namespace win32::testhooks;

// Holds the id from the last WM_COMMAND that Proc received. It outlives each test, so SetUp zeroes
// it; otherwise a choice made in one test could satisfy a check in the next.
UINT g_command = 0;
LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) g_command = LOWORD(wp);
  return DefWindowProcW(h, msg, wp, lp);
}

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    g_command = 0;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = L"MenuOwner";
    RegisterClassExW(&wc);
    owner = CreateWindowExW(0, L"MenuOwner", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  }
  HWND owner = nullptr;
};

TEST_F(Menus, ItemsStatesAndSubmenus) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 10, L"&Open");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING | MF_GRAYED, 11, L"&Save");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetMenuItemID(file, 2), 11u);
  // An item that opens a submenu has no command id of its own, so the answer is -1 and not the id
  // of something inside it.
  EXPECT_EQ(GetMenuItemID(bar, 0), UINT(-1));
  EXPECT_TRUE(GetMenuState(bar, 11, MF_BYCOMMAND) & MF_GRAYED);  // found through the submenu
  EnableMenuItem(bar, 11, MF_BYCOMMAND | MF_ENABLED);
  EXPECT_FALSE(GetMenuState(file, 11, MF_BYCOMMAND) & MF_GRAYED);
  // Position 0 is the item with id 10: the check mark is set by position and read back by command,
  // which shows that both ways lead to one item.
  CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED);
  EXPECT_TRUE(GetMenuState(file, 10, MF_BYCOMMAND) & MF_CHECKED);
  wchar_t text[16];
  // The count leaves out the terminating null but includes the ampersand: "&Open" is 5.
  EXPECT_EQ(GetMenuStringW(file, 10, text, 16, MF_BYCOMMAND), 5);
  EXPECT_STREQ(text, L"&Open");
  EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));  // the submenu goes with it
  EXPECT_FALSE(IsMenu(file));
  DestroyMenu(bar);
}

TEST_F(Menus, PopupMenusAreAnsweredByTheResponder) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(300));
  ASSERT_NE(menu, nullptr);
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  // The answer has to be queued first, because TrackPopupMenu takes it during the call and returns
  // without waiting for a user.
  QueueMenuAnswer(401);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, 50, 60, 0, owner, nullptr), 401);
  QueueMenuAnswer(402);  // grayed: cannot be chosen
  // The refused 402 is used up all the same: the next call finds the queue empty and also returns
  // 0.
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);  // no answer: dismissed
  // Without TPM_RETURNCMD the choice comes as WM_COMMAND.
  QueueMenuAnswer(401);
  // Here the result only tells that the call succeeded. The id reaches Proc once ProcessMessages
  // has run, so g_command must not be read before that.
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 0, 0, 0, owner, nullptr));
  ProcessMessages();
  EXPECT_EQ(g_command, 401u);
  auto calls = MenuCalls();
  // Refused and dismissed menus are recorded too, which makes four calls. The second one keeps 0
  // as its answer, not the 402 that was queued for it.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].at.x, 50);
  EXPECT_EQ(calls[0].owner, owner);
  ASSERT_EQ(calls[0].items.size(), 3u);
  EXPECT_EQ(calls[0].items[0].text, L"&Copy");
  EXPECT_TRUE(calls[0].items[2].state & MF_GRAYED);
  EXPECT_EQ(calls[1].answer, 0u);
  DestroyMenu(menu);
}

}  // namespace
