/*
 * Checks the reported Windows version and the comparison against a wanted one. Test hooks set a
 * version for the whole process, and AtLeast asks the question through a condition mask as an
 * application would. Tests that set a version must reset it, or later tests would see it.
 */
#include "platform/win32/osversion.h"

#include <gtest/gtest.h>

#include "platform/win32/testhooks/osversion_hooks.h"

namespace {

// "Windows 8.1 or later" as callers ask it: major, minor and service pack, each >=.
bool AtLeast(DWORD major, DWORD minor, WORD sp) {
  OSVERSIONINFOEXW v{};
  v.dwOSVersionInfoSize = sizeof v;
  v.dwMajorVersion = major;
  v.dwMinorVersion = minor;
  v.wServicePackMajor = sp;
  // Each call adds the condition for one field to the mask it is given, so the result has to be
  // passed on to the next call.
  DWORDLONG mask = 0;
  mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&v, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask);
}

TEST(OsVersion, DefaultIsTen) {
  win32::testhooks::ResetOsVersion();
  OSVERSIONINFOEXW v{};
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&v)));
  EXPECT_EQ(v.dwMajorVersion, 10u);
  EXPECT_EQ(v.dwMinorVersion, 0u);
  EXPECT_EQ(v.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  OSVERSIONINFOW bad{};
  // The size tells which structure the caller has; 3 fits none, so the call fails.
  bad.dwOSVersionInfoSize = 3;
  EXPECT_FALSE(GetVersionExW(&bad));
}

TEST(OsVersion, VerifyComparesMajorMinorServicePackInOrder) {
  struct Case {
    DWORD major, minor;
    WORD sp;
    bool atLeast81;
  } cases[] = {
      {10, 0, 0, true},  // a higher major wins over a lower minor
      {6, 3, 0, true},   {6, 2, 0, false}, {6, 2, 5, false},
      {6, 4, 0, true},   {5, 1, 3, false},
  };
  for (auto& c : cases) {
    // The first differing field decides. For 6.2 with service pack 5 against 6.3, minor 2 is below
    // 3, so the higher service pack no longer counts.
    win32::testhooks::SetOsVersion(c.major, c.minor, 0, c.sp);
    EXPECT_EQ(AtLeast(6, 3, 0), c.atLeast81) << c.major << "." << c.minor << " sp" << c.sp;
  }
  win32::testhooks::SetOsVersion(6, 3, 9600, 0);
  // Major and minor are equal here, so the service pack decides: 0 is below 1.
  EXPECT_FALSE(AtLeast(6, 3, 1));
  win32::testhooks::ResetOsVersion();
}

}  // namespace
