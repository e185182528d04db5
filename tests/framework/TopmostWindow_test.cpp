// The owner lookup asks the host application through framework access, whose
// cache lives for the process: each case runs in a fresh child process.
#include "framework/TopmostWindow.h"

#include <gtest/gtest.h>

#include "host/services/host_application.h"
#include "platform/win32/process.h"
#include "platform/win32/testhooks/window_hooks.h"
#include "platform/win32/user.h"
#include "tests/framework/FrameworkChild.h"

namespace {

using fwtest::Report;
using fwtest::Reported;

HWND MakeWindow(DWORD style, HWND parent = nullptr) {
  static const wchar_t kClass[] = L"OwnerLookupTest";
  static const bool registered = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, kClass, L"", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
}

// Top-level windows come newest first in enumeration order: `other` (another
// process's) lowest, then `first`, then `second` with a child on top.
struct Windows {
  HWND other, first, second, child;
};
Windows MakeWindows() {
  Windows w;
  w.other = MakeWindow(WS_OVERLAPPEDWINDOW);
  win32::testhooks::SetWindowProcessId(w.other, GetCurrentProcessId() + 1);
  w.first = MakeWindow(WS_OVERLAPPEDWINDOW);
  w.second = MakeWindow(WS_POPUP | WS_DISABLED);
  w.child = MakeWindow(WS_CHILD | WS_VISIBLE, w.second);
  return w;
}

const char* Which(HWND found, const Windows& w, HWND main = nullptr) {
  if (!found) return "null";
  if (found == main) return "main";
  if (found == w.first) return "first";
  if (found == w.second) return "second";
  if (found == w.child) return "child";
  if (found == w.other) return "other";
  return "unknown";
}

void WithHostScenario() {
  fwtest::RegisterCountingFramework();
  auto* host = new host::HostApplication;  // COM's table keeps it for the process
  host->Register();
  Report("no-windows", Which(TopmostWindow::Get(), Windows{}));
  Windows w = MakeWindows();
  HWND main = MakeWindow(WS_OVERLAPPEDWINDOW);
  host->SetMainWindow(main);
  Report("with-main", Which(TopmostWindow::Get(), w, main));
  host->SetMainWindow(nullptr);
  Report("without-main", Which(TopmostWindow::Get(), w, main));
}

void WithoutHostScenario() {
  fwtest::RegisterCountingFramework();
  Windows w = MakeWindows();
  Report("without-host", Which(TopmostWindow::Get(), w));
}

const fwtest::Scenario kScenarios[] = {
    {"owner-with-host", WithHostScenario},
    {"owner-without-host", WithoutHostScenario},
};

TEST(TopmostWindowChild, Run) { fwtest::RunScenarioIfChild(kScenarios); }

TEST(TopmostWindow, HostMainWindowFirstThenTheLastTopLevelWindowOfTheProcess) {
  oxtest::ChildResult r = oxtest::RunInFreshProcess("TopmostWindowChild.Run", "owner-with-host");
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = Reported(r.out);
  EXPECT_EQ(got["no-windows"], "null");
  EXPECT_EQ(got["with-main"], "main");
  // Enumerated: second, first, other. Disabled windows count; other processes'
  // windows and child windows never do.
  EXPECT_EQ(got["without-main"], "first");
}

TEST(TopmostWindow, WithoutHostApplication) {
  oxtest::ChildResult r = oxtest::RunInFreshProcess("TopmostWindowChild.Run", "owner-without-host");
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Reported(r.out)["without-host"], "first");
}

}  // namespace
