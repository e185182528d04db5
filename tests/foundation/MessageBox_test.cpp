/*
 * Checks that ShowMessageBox passes its arguments through unchanged and returns the button chosen,
 * using queued answers and a record of calls instead of a real dialog.
 */
#include "foundation/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/win32/messagebox.h"
#include "platform/win32/testhooks/responder.h"

namespace {

TEST(ShowMessageBox, AsksInTheDefaultLanguageAndReturnsTheAnswer) {
  win32::testhooks::QueueMessageBoxAnswer(IDNO);
  HWND owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(ShowMessageBox(owner, L"Text", L"Caption", MB_YESNO | MB_ICONQUESTION), IDNO);
  // The one queued answer is used up, so this call shows the result without one.
  EXPECT_EQ(ShowMessageBox(nullptr, L"Second", L"Oxavent", MB_OK), IDOK);
  auto calls = win32::testhooks::MessageBoxCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, owner);
  EXPECT_EQ(calls[0].text, L"Text");
  EXPECT_EQ(calls[0].caption, L"Caption");
  EXPECT_EQ(calls[0].flags, UINT(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(calls[0].language, 0);
  EXPECT_EQ(calls[1].owner, nullptr);
  EXPECT_EQ(calls[1].answer, IDOK);
}

}  // namespace
