/*
 * Fetches the function that shlwapi.dll exports under ordinal 12 and reads five bytes back through
 * the stream it makes.
 */
#include <gtest/gtest.h>

#include "platform/win32/module.h"
#include "platform/win32/objidl.h"
#include "platform/win32/windows.h"

TEST(ShellUtilityModule, MemoryStreamIsBoundByOrdinal) {
  HMODULE lib = LoadLibraryW(L"shlwapi.dll");
  ASSERT_NE(lib, nullptr);
  using MakeStream = IStream* (*)(const BYTE*, UINT);
  auto make = reinterpret_cast<MakeStream>(GetProcAddress(lib, MAKEINTRESOURCEA(12)));
  ASSERT_NE(make, nullptr);
  const BYTE data[] = {1, 2, 3, 4, 5};
  IStream* stream = make(data, sizeof data);
  ASSERT_NE(stream, nullptr);
  BYTE back[8] = {};
  ULONG got = 0;
  EXPECT_EQ(stream->Read(back, sizeof back, &got), S_FALSE);  // short read at the end
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(back[4], 5);
  // The stream is released while the library that made it is still loaded.
  stream->Release();
  FreeLibrary(lib);
}
