/*
 * Checks the registry of window classes and windows: looking up names, parent and owner links,
 * stacking order, activation, stored values and geometry, and what destruction leaves behind. The
 * fixture empties the log and registers a class whose procedure records a few messages; its tests
 * then create windows of that class and compare handles, the log and the top-level order. One test
 * works without the fixture and checks which classes survive a reset. Expected positions and sizes
 * follow from the fixed rectangle that the fixture's helper gives its windows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/process.h"
#include "platform/win32/testhooks/window_hooks.h"
#include "platform/win32/user.h"
#include "platform/win32/window_registry.h"

namespace {

// Records the messages its windows get.
std::vector<std::pair<HWND, UINT>> g_log;
// Answers WM_USER with wParam plus one, so a sender can tell that the reply came from this
// procedure and not from the default handling, which returns 0.
LRESULT CALLBACK LoggingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CREATE || msg == WM_DESTROY || msg == WM_NCDESTROY || msg == WM_USER) g_log.emplace_back(h, msg);
  if (msg == WM_USER) return LRESULT(wp + 1);
  // Returning -1 from WM_CREATE makes CreateWindowExW destroy the window and return null. Any
  // non-null creation parameter triggers it; what it points to is not read.
  if (msg == WM_CREATE && reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams) return -1;  // refuses creation
  return DefWindowProcW(h, msg, wp, lp);
}

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = LoggingProc;
    // Room for two values, at offsets 0 and sizeof(LONG_PTR). The next offset is the first one out
    // of range.
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = L"TestWindow";
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }
  // For a WS_CHILD window the parent argument is a true parent and the menu argument carries the
  // control id; for a popup the parent argument names the owner instead.
  HWND Make(DWORD style, HWND parent = nullptr, DWORD ex = 0, int id = 0) {
    return CreateWindowExW(ex, L"TestWindow", L"title", style, 10, 20, 100, 50, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  // Top-level windows from the top of the stack to the bottom. The callback gets the vector
  // through its LPARAM and returns TRUE to keep the enumeration going; child windows do not
  // appear.
  static std::vector<HWND> TopDown() {
    std::vector<HWND> out;
    EnumWindows(
        [](HWND h, LPARAM p) {
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
  }
};

TEST_F(Windows, ClassesAreFoundIgnoringCaseAndRegisteredOnce) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpszClassName = L"testwindow";
  // Differs from the fixture's class only in case, so it counts as the same name.
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
  HWND h = CreateWindowExW(0, L"TESTWINDOW", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  wchar_t name[32];
  // The length leaves out the terminator: "TestWindow" has 10 letters. The name comes back as
  // registered, not in the capitals used to create the window.
  EXPECT_EQ(GetClassNameW(h, name, 32), 10);
  EXPECT_STREQ(name, L"TestWindow");
}

TEST(WindowReset, KeepsOnlyThePlatformsOwnClasses) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpszClassName = L"PlatformClass";
  ASSERT_NE(win32::windows::RegisterBuiltinClass(wc), 0);
  wc.lpszClassName = L"TestClass";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND h = CreateWindowExW(0, L"PlatformClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // Removes the windows and the classes registered through RegisterClassExW, while the built-in
  // class stays, even though its window is gone.
  win32::testhooks::ResetWindows();
  EXPECT_FALSE(IsWindow(h));
  WNDCLASSEXW out{};
  EXPECT_TRUE(GetClassInfoExW(nullptr, L"PlatformClass", &out));
  EXPECT_FALSE(GetClassInfoExW(nullptr, L"TestClass", &out));
  // The reset keeps this class, so the test has to remove it; otherwise the name would stay taken.
  EXPECT_TRUE(UnregisterClassW(L"PlatformClass", nullptr));
}

TEST_F(Windows, CreationAndDestructionMessages) {
  HWND top = Make(WS_OVERLAPPEDWINDOW);
  HWND child = Make(WS_CHILD, top);
  HWND owned = Make(WS_POPUP, top);
  ASSERT_TRUE(top && child && owned);
  EXPECT_EQ(SendMessageW(child, WM_USER, 41, 0), 42);
  // Drops the creation messages and the WM_USER above, leaving only those of the destruction.
  g_log.clear();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY},  // owned windows go first
      {top, WM_DESTROY},   {child, WM_DESTROY},    {child, WM_NCDESTROY}, {top, WM_NCDESTROY},
  };
  EXPECT_EQ(g_log, expected);
  for (HWND h : {top, child, owned}) EXPECT_FALSE(IsWindow(h));
  // A live window would answer 2; a destroyed one gives 0 because no procedure runs.
  EXPECT_EQ(SendMessageW(top, WM_USER, 1, 0), 0);
  EXPECT_FALSE(DestroyWindow(top));

  int refuse = 1;
  EXPECT_EQ(CreateWindowExW(0, L"TestWindow", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, &refuse), nullptr);
  // The refused window must not linger among the top-level windows either.
  EXPECT_TRUE(TopDown().empty());
}

TEST_F(Windows, ZOrderParentsOwnersAndProcesses) {
  HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND b = Make(WS_OVERLAPPEDWINDOW);
  HWND topmost = Make(WS_POPUP, nullptr, WS_EX_TOPMOST);
  HWND c = Make(WS_POPUP, a);
  // Made in the order a, b, topmost, c. The popup c is newer than b and so lies above it, but
  // stays below the topmost window, though that was created earlier.
  EXPECT_EQ(TopDown(), (std::vector<HWND>{topmost, c, b, a}));  // new windows on top, topmost above all

  HWND child1 = Make(WS_CHILD | WS_VISIBLE, a, 0, 101);
  HWND child2 = Make(WS_CHILD, a, 0, 102);
  EXPECT_EQ(GetWindow(a, GW_CHILD), child1);  // children keep creation order
  EXPECT_EQ(GetWindow(child1, GW_HWNDNEXT), child2);
  EXPECT_EQ(GetDlgItem(a, 102), child2);
  EXPECT_EQ(GetDlgCtrlID(child2), 102);
  HWND grandChild = Make(WS_CHILD, child1);
  HWND ownedByChild = Make(WS_POPUP, grandChild);  // the owner becomes the top-level window

  EXPECT_EQ(GetParent(child1), a);
  EXPECT_EQ(GetParent(c), a);  // the owner of a popup
  EXPECT_EQ(GetParent(b), nullptr);
  // The popup was given a grandchild as its owner, but only a top-level window can own, so the
  // grandchild's root takes that place.
  EXPECT_EQ(GetWindow(ownedByChild, GW_OWNER), a);
  EXPECT_EQ(GetAncestor(grandChild, GA_ROOT), a);
  // GA_ROOT climbs parents only, whereas GA_ROOTOWNER also follows owners and so gets from the
  // popup to its owner.
  EXPECT_EQ(GetAncestor(c, GA_ROOTOWNER), a);
  // The desktop counts as the parent of a top-level window here, while GetParent gives null for
  // one without an owner.
  EXPECT_EQ(GetAncestor(a, GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsChild(a, grandChild));

  EXPECT_EQ(GetWindowLongPtrW(child1, GWL_STYLE), LONG_PTR(LONG(WS_CHILD | WS_VISIBLE)));
  EXPECT_EQ(GetWindowLongPtrW(topmost, GWL_EXSTYLE), LONG_PTR(WS_EX_TOPMOST));
  EXPECT_TRUE(IsWindowVisible(child1));
  // Lacks WS_VISIBLE itself, although its parent is showing.
  EXPECT_FALSE(IsWindowVisible(grandChild));
  ShowWindow(a, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child1));  // hidden with its parent

  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(b, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, GetCurrentProcessId());
  // Makes the window look as if another process owned it; the lookup then reports the changed id.
  win32::testhooks::SetWindowProcessId(b, pid + 1);
  GetWindowThreadProcessId(b, &pid);
  EXPECT_EQ(pid, GetCurrentProcessId() + 1);

  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // HWND_TOP raises a window only as far as the topmost ones, so index 0 still holds the topmost
  // window.
  EXPECT_EQ(TopDown().at(1), a);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(TopDown().back(), a);
}

TEST_F(Windows, LastActivePopup) {
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetLastActivePopup(main), main);
  HWND popup = Make(WS_POPUP | WS_VISIBLE, main);
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetLastActivePopup(main), popup);
  // WS_EX_NOACTIVATE keeps a new visible window from taking the activation, so the earlier popup
  // stays the last active one until SetActiveWindow names this window outright.
  HWND quiet = Make(WS_POPUP | WS_VISIBLE, main, WS_EX_NOACTIVATE);
  EXPECT_EQ(GetLastActivePopup(main), popup);
  SetActiveWindow(quiet);
  EXPECT_EQ(GetLastActivePopup(main), quiet);
  DestroyWindow(quiet);
  // Destroying the last active popup falls back to the owner itself, not to the older popup, which
  // still exists.
  EXPECT_EQ(GetLastActivePopup(main), main);
  EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(Windows, LongsTextsAndGeometry) {
  HWND top = Make(WS_POPUP);  // no frame: the client area is the whole window
  HWND child = Make(WS_CHILD, top);
  EXPECT_EQ(SetWindowLongPtrW(top, GWLP_USERDATA, 77), 0);
  EXPECT_EQ(GetWindowLongPtrW(top, GWLP_USERDATA), 77);
  // Setting a value returns the previous one, and extra bytes start out as zero.
  EXPECT_EQ(SetWindowLongPtrW(top, sizeof(LONG_PTR), -5), 0);
  EXPECT_EQ(GetWindowLongPtrW(top, sizeof(LONG_PTR)), -5);
  EXPECT_EQ(GetWindowLongPtrW(top, 2 * sizeof(LONG_PTR)), 0);  // past the extra bytes
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWLP_WNDPROC)), &LoggingProc);

  wchar_t text[8];
  EXPECT_EQ(GetWindowTextW(top, text, 8), 5);
  EXPECT_STREQ(text, L"title");
  EXPECT_TRUE(SetWindowTextW(top, L"a longer title"));
  EXPECT_EQ(GetWindowTextLengthW(top), 14);
  // The buffer of 8 holds 7 characters and the terminator, so the text is cut and the count is 7.
  EXPECT_EQ(GetWindowTextW(top, text, 8), 7);
  EXPECT_STREQ(text, L"a longe");

  RECT r;
  ASSERT_TRUE(GetWindowRect(child, &r));  // 10,20 inside a window at 10,20
  // The child's place adds to its parent's: 10 + 10 = 20 across and 20 + 20 = 40 down. Its width
  // of 100 puts the right edge at 120.
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 120);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 20);
  MoveWindow(top, 100, 200, 300, 400, TRUE);
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 400);
  GetWindowRect(child, &r);
  // The child keeps its offset of 10 and travels with the parent: 100 + 10.
  EXPECT_EQ(r.left, 110);
}

}  // namespace
