/*
 * Checks message boxes that are answered by a responder instead of a user. Without instructions
 * the answer is derived from the button flags; a test can also queue an answer for one call or set
 * one for the calls after it. The responder keeps its answers and its record of calls across calls
 * until ResetResponder clears them.
 */
#include "platform/win32/messagebox.h"

#include <gtest/gtest.h>

#include "platform/win32/testhooks/responder.h"

namespace {

TEST(MessageBox, DefaultAnswersFollowTheButtons) {
  // The default is Cancel where the box has it, otherwise No, Abort or OK. An icon flag alone
  // leaves the button bits at zero, which means MB_OK.
  struct Case {
    UINT flags;
    int answer;
  } cases[] = {{MB_OK, IDOK},           {MB_OKCANCEL, IDCANCEL},      {MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL},
               {MB_YESNO, IDNO},        {MB_RETRYCANCEL, IDCANCEL},   {MB_ABORTRETRYIGNORE, IDABORT},
               {MB_ICONERROR, IDOK}};
  for (auto& c : cases) EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", c.flags), c.answer) << c.flags;
}

TEST(MessageBox, RecordsEveryCallAndTakesSetAnswers) {
  int observed = 0;
  win32::testhooks::SetMessageBoxObserver([&](const win32::testhooks::MessageBoxCall&) { ++observed; });
  win32::testhooks::QueueMessageBoxAnswer(IDYES);
  // The queued IDYES goes first and serves one call; the second call then gets IDRETRY, although
  // an MB_OK box has no such button.
  win32::testhooks::SetMessageBoxAnswer(IDRETRY);
  HWND owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(MessageBoxExW(owner, L"first", L"Caption", MB_YESNO | MB_TASKMODAL, 0x0409), IDYES);
  EXPECT_EQ(MessageBoxW(nullptr, L"second", nullptr, MB_OK), IDRETRY);
  auto calls = win32::testhooks::MessageBoxCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, owner);
  EXPECT_EQ(calls[0].caption, L"Caption");
  EXPECT_EQ(calls[0].text, L"first");
  EXPECT_EQ(calls[0].flags, UINT(MB_YESNO | MB_TASKMODAL));
  EXPECT_EQ(calls[0].language, 0x0409);
  // A null caption is recorded as the "Error" that would be displayed, and MessageBoxW, having no
  // language parameter, records 0.
  EXPECT_EQ(calls[1].caption, L"Error");
  EXPECT_EQ(calls[1].language, 0);
  EXPECT_EQ(observed, 2);
  win32::testhooks::ResetResponder();
  EXPECT_TRUE(win32::testhooks::MessageBoxCalls().empty());
  EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", MB_OKCANCEL), IDCANCEL);
}

}  // namespace
