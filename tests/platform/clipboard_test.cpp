// The clipboard and global memory blocks.
#include <gtest/gtest.h>

#include "platform/win32/clipboard.h"
#include "platform/win32/testhooks/clipboard_hooks.h"
#include "platform/win32/wingdi.h"

namespace {

// Copies s with its terminator into a moveable block, since a reader of clipboard text finds the
// end by that terminator. The block is unlocked again before it is handed out; once
// SetClipboardData has accepted it, it belongs to the clipboard and the caller must not free it.
HGLOBAL Text(const wchar_t* s) {
  size_t n = std::wcslen(s) + 1;
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n * sizeof(wchar_t));
  std::wmemcpy(static_cast<wchar_t*>(GlobalLock(g)), s, n);
  GlobalUnlock(g);
  return g;
}

TEST(Clipboard, GlobalBlocksLockAndFreeAsTheClipboardUsesThem) {
  HGLOBAL g = GlobalAlloc(GHND, 16);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(GlobalSize(g), 16u);
  auto* p = static_cast<unsigned char*>(GlobalLock(g));
  EXPECT_EQ(p[15], 0);
  EXPECT_FALSE(GlobalUnlock(g));  // the lock count reached 0
  EXPECT_FALSE(GlobalUnlock(g));  // and stays there
  EXPECT_EQ(GlobalFree(g), nullptr);
  // GlobalFree answers nullptr for success and gives the handle back for failure, so getting g
  // here means it was refused.
  EXPECT_EQ(GlobalFree(g), g);  // a freed block is no block
  EXPECT_EQ(GlobalLock(g), nullptr);
}

TEST(Clipboard, TextAndRegisteredFormats) {
  EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, Text(L"no")) != nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, Text(L"1\t2\r\n")), nullptr);
  UINT fmt = RegisterClipboardFormatW(L"Oxavent Cells");
  EXPECT_GE(fmt, 0xC000u);
  // Registered names compare without regard to case, so the second spelling finds the existing
  // number.
  EXPECT_EQ(RegisterClipboardFormatW(L"OXAVENT CELLS"), fmt);
  wchar_t name[32];
  EXPECT_GT(GetClipboardFormatNameW(fmt, name, 32), 0);
  SetClipboardData(fmt, Text(L"private"));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(win32::testhooks::ClipboardText(), L"1\t2\r\n");
  EXPECT_TRUE(IsClipboardFormatAvailable(fmt));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));  // made from the wide text
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The handle from GetClipboardData stays the clipboard's property: the test locks and unlocks it
  // but does not free it.
  auto narrow = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "1\t2\r\n");
  GlobalUnlock(narrow);
  // Enumeration starts from 0 and continues from the format returned last. It follows the order in
  // which the formats were set, so the text comes before the registered format.
  EXPECT_EQ(EnumClipboardFormats(0), UINT(CF_UNICODETEXT));
  EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), fmt);
  CloseClipboard();
  // Another window cannot open it while it is open.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(uintptr_t(0x1234))));
  CloseClipboard();
}

TEST(Clipboard, PicturesAreOwnedByTheClipboard) {
  HDC rec = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  Rectangle(rec, 10, 10, 50, 50);
  HENHMETAFILE emf = CloseEnhMetaFile(rec);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // From here the clipboard owns the picture, which is why the test has no DeleteEnhMetaFile of
  // its own.
  SetClipboardData(CF_ENHMETAFILE, emf);
  CloseClipboard();
  std::string path = ::testing::TempDir() + "clipboard_picture.svg";
  EXPECT_TRUE(win32::testhooks::WriteClipboardPictureSvg(path.c_str()));
  // Emptying frees it: no leak under the sanitizers, and the text goes too.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(win32::testhooks::WriteClipboardPictureSvg(path.c_str()));
  EXPECT_EQ(CountClipboardFormats(), 0);
}

}  // namespace
