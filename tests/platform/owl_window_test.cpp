// Window objects over the window registry: creation, handle lookup, aliases and
// destruction.
#include "platform/owl/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Notes the messages it receives in order, and puts 0xFFFF among them when SetupWindow runs, so
// one list shows the sequence of both.
class Recorder : public OWL::TWindow {
 public:
  using OWL::TWindow::TWindow;
  void SetupWindow() override { seen.push_back(0xFFFF); }
  LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
    // Answered before the recording and without the base class, so 42 can only come from this
    // override and the probe leaves no trace in the list.
    if (message == WM_USER + 1) return 42;
    seen.push_back(message);
    return OWL::TWindow::WindowProc(message, w, l);
  }
  // Refuses to close, yet Destroy below still works: destroying doesn't ask for permission.
  bool CanClose() override { return false; }
  std::vector<UINT> seen;
};

TEST(OwlWindow, CreateFindsTheObjectByHandleAndDeliversMessagesAtOnce) {
  Recorder top(static_cast<OWL::TWindow*>(nullptr), L"top");
  EXPECT_EQ(top.GetHandle(), nullptr);
  ASSERT_TRUE(top.Create());
  HWND h = top.GetHandle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(OWL::GetWindowPtr(h), &top);
  EXPECT_EQ(SendMessageW(h, WM_USER + 1, 0, 0), 42);
  // These messages arrive while Create is still running, so the object must be tied to its handle
  // before creation ends, or the first ones would be lost.
  ASSERT_GE(top.seen.size(), 3u);
  EXPECT_EQ(top.seen[0], UINT(WM_NCCREATE));
  EXPECT_EQ(top.seen[1], UINT(WM_NCCALCSIZE));  // the frame is laid out between them, as on Windows
  EXPECT_EQ(top.seen[2], UINT(WM_CREATE));
  EXPECT_EQ(top.seen.back(), 0xFFFFu);  // SetupWindow after creation
  EXPECT_TRUE(top.Create());             // already there

  Recorder child(&top, L"child");
  child.Attr.W = 10;
  ASSERT_TRUE(child.Create());
  EXPECT_EQ(GetParent(child.GetHandle()), h);
  EXPECT_EQ(child.GetParentO(), &top);

  // Kept in a variable because the object gives up its handle when the window dies.
  HWND childHandle = child.GetHandle();
  top.Destroy();  // destroys the child window too; both objects forget their handles
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(childHandle));
  EXPECT_EQ(child.GetHandle(), nullptr);
  EXPECT_EQ(OWL::GetWindowPtr(h), nullptr);
  EXPECT_EQ(OWL::GetWindowPtr(childHandle), nullptr);
}

TEST(OwlWindow, AnAliasNeverDestroysItsWindowAndDisappearsWithItsObject) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"PlainWindow";
  RegisterClassExW(&wc);
  HWND plain = CreateWindowExW(0, L"PlainWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  // A window made directly with the platform call has no framework object until one is wrapped
  // around it.
  EXPECT_EQ(OWL::GetWindowPtr(plain), nullptr);
  {
    OWL::TWindow alias(plain);
    EXPECT_TRUE(alias.IsAlias());
    EXPECT_EQ(OWL::GetWindowPtr(plain), &alias);
    EXPECT_EQ(alias.GetHandle(), plain);
    // Has no effect on the window: an alias only borrows it, and neither Destroy nor the
    // destructor may end it.
    alias.Destroy();
    EXPECT_TRUE(IsWindow(plain));
  }
  EXPECT_TRUE(IsWindow(plain));
  EXPECT_EQ(OWL::GetWindowPtr(plain), nullptr);

  // A child made inside the alias, then deleted: the alias's window stays.
  OWL::TWindow alias(plain);
  auto* child = new OWL::TWindow(&alias, L"inside");
  ASSERT_TRUE(child->Create());
  HWND inside = child->GetHandle();
  EXPECT_EQ(GetParent(inside), plain);
  // The child created its own window, so deleting the object destroys that window. It goes while
  // its parent alias is still alive.
  delete child;
  EXPECT_FALSE(IsWindow(inside));
  EXPECT_TRUE(IsWindow(plain));
  // The alias won't do this, so the test ends the window it made itself.
  DestroyWindow(plain);
}

TEST(OwlWindow, CreatingUnderAParentWithoutAWindowFails) {
  OWL::TWindow parent(static_cast<OWL::TWindow*>(nullptr), L"not created");
  OWL::TWindow child(&parent, L"child");
  // The parent object exists but has no window handle to attach to. Create reports false and does
  // not fall back to a top-level window.
  EXPECT_FALSE(child.Create());
  EXPECT_EQ(child.GetHandle(), nullptr);
}

}  // namespace
