/*
 * Checks what state a child process sees when it is started in two different ways. A fresh process
 * knows nothing of the module its parent registered, while a forked one inherits the parent's
 * state but keeps its own later changes to itself. ChildProcess.Child is launched by name from the
 * first test, and the "fresh" tag tells it that it runs as that child; in an ordinary run it skips
 * itself.
 */
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/win32/messagebox.h"
#include "platform/win32/module.h"
#include "platform/win32/process.h"
#include "platform/win32/testhooks/responder.h"

namespace {

int Nothing() { return 0; }

TEST(ChildProcess, FreshProcessStartsWithoutTheParentsState) {
  win32::RegisterBuiltinModule(L"freshcheck.dll", {{"Nothing", 0, win32::AsFarProc(&Nothing)}});
  ASSERT_NE(LoadLibraryW(L"freshcheck.dll"), nullptr);
  auto r = oxtest::RunInFreshProcess("ChildProcess.Child", "fresh");
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 255);
  // The child's test runner writes its own lines around the child's.
  EXPECT_NE(r.out.find("not built in\nbox: caption text 0\n"), std::string::npos) << r.out;
}

TEST(ChildProcess, Child) {
  if (!oxtest::IsChild("fresh")) GTEST_SKIP() << "runs as the child of another test";
  std::printf("%s\n", LoadLibraryW(L"freshcheck.dll") ? "built in" : "not built in");
  MessageBoxW(nullptr, L"text", L"caption", MB_OK);
  for (auto& c : win32::testhooks::MessageBoxCalls())
    std::printf("box: %ls %ls %u\n", c.caption.c_str(), c.text.c_str(), c.flags);
  // An exit status keeps just its low eight bits, so UINT(-1) reaches the waiting test as 255.
  ExitProcess(UINT(-1));
}

TEST(ChildProcess, ForkedChildSharesTheStateAtTheFork) {
  // Set before the fork so that the child inherits the answer; the box's return value then becomes
  // the child's exit status.
  win32::testhooks::SetMessageBoxAnswer(IDYES);
  auto r = oxtest::RunForked([] { return MessageBoxW(nullptr, L"", L"", MB_YESNO); });
  EXPECT_EQ(r.status, IDYES);
  EXPECT_TRUE(win32::testhooks::MessageBoxCalls().empty());  // the child's call stayed in the child
}

}  // namespace
