/*
 * Runs the theme rule over hand-made version records, then checks that the system's own record is
 * one shared, filled object.
 */
#include "controls/OSInfo.h"

#include <gtest/gtest.h>

TEST(OSInfo, ThemesByVersion) {
  struct Case {
    DWORD platform, major, minor;
    bool themes;
  } cases[] = {
      {VER_PLATFORM_WIN32_NT, 5, 0, false}, {VER_PLATFORM_WIN32_NT, 5, 1, true},
      {VER_PLATFORM_WIN32_NT, 5, 2, false}, {VER_PLATFORM_WIN32_NT, 6, 0, true},
      {VER_PLATFORM_WIN32_NT, 10, 0, true}, {1, 6, 0, false},
  };
  for (const Case& c : cases) {
    OSVERSIONINFOW v{};
    v.dwPlatformId = c.platform;
    v.dwMajorVersion = c.major;
    v.dwMinorVersion = c.minor;
    EXPECT_EQ(OSSupportsThemes(v), c.themes) << c.major << "." << c.minor << " on " << c.platform;
  }
}

TEST(OSInfo, FilledOnceFromTheSystem) {
  const OSInfo& info = GetOSInfo();
  EXPECT_EQ(&info, &GetOSInfo());
  EXPECT_EQ(info.version.dwOSVersionInfoSize, sizeof(OSVERSIONINFOW));
  EXPECT_EQ(info.version.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(info.version.dwMajorVersion, 10u);
  // The mask clears the low 16 bits, so 0x12345 rounds down to 0x10000.
  EXPECT_EQ(info.allocationGranularityMask, ~ULONG_PTR(0xFFFF));
  EXPECT_TRUE(OSSupportsThemes());
}
