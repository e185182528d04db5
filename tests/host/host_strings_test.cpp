#include <gtest/gtest.h>

#include "platform/win32/resources.h"

namespace {

// The host executable's table (module handle null) is there in every program
// that links the host strings, worded by the host.
TEST(HostStrings, ErrorTextsAndSharedTexts) {
  for (UINT id : {0xE001u, 0xE002u, 0xE003u, 0xE004u, 0xE005u, 0xE006u, 0xE007u, 0xE008u, 0xE00Au, 0xE00Eu, 0xE00Fu,
                  0xE010u, 0xE011u, 20001u, 20007u, 20018u, 22022u, 22023u, 22033u}) {
    wchar_t buf[256];
    EXPECT_GT(LoadStringW(nullptr, id, buf, 256), 0) << std::hex << id;
  }
  wchar_t buf[64];
  EXPECT_EQ(LoadStringW(nullptr, 0xE009, buf, 64), 0);
  LoadStringW(nullptr, 22033, buf, 64);
  EXPECT_STREQ(buf, L"All");
  LoadStringW(nullptr, 22023, buf, 64);
  EXPECT_STREQ(buf, L"Value must be in range %1 to %2.");
}

}  // namespace
