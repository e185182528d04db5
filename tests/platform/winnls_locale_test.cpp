/*
 * Checks reads of the user's locale settings through the wide and narrow calls: the values, the
 * lengths, the error codes and the effect of the test hooks. Read turns a query into a string for
 * the value checks, while the buffer and error checks call the API directly. The hooks change
 * settings that later reads share, so the test that uses them resets them at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/errors.h"
#include "platform/win32/testhooks/locale_hooks.h"
#include "platform/win32/winnls_locale.h"

namespace {

namespace hooks = win32::testhooks;

// The returned length counts the terminating null, hence n - 1. An empty value gives n = 1 and an
// empty string, distinct from the marker used when the call returns 0.
std::wstring Read(LCTYPE type) {
  wchar_t buf[64] = {};
  const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, 64);
  return n > 0 ? std::wstring(buf, std::size_t(n - 1)) : L"<failed>";
}

TEST(GetLocaleInfo, AUnitedStatesUserByDefault) {
  const std::pair<LCTYPE, const wchar_t*> expected[] = {
      {LOCALE_SDECIMAL, L"."},         {LOCALE_STHOUSAND, L","},          {LOCALE_SLIST, L","},
      {LOCALE_STIME, L":"},            {LOCALE_SDATE, L"/"},              {LOCALE_S1159, L"AM"},
      {LOCALE_S2359, L"PM"},           {LOCALE_ITIME, L"0"},              {LOCALE_ITIMEMARKPOSN, L"0"},
      {LOCALE_IDEFAULTCODEPAGE, L"437"}, {LOCALE_STIMEFORMAT, L"h:mm:ss tt"}, {LOCALE_SSHORTDATE, L"M/d/yyyy"},
      {LOCALE_SLONGDATE, L"dddd, MMMM d, yyyy"},
  };
  for (const auto& [type, value] : expected) EXPECT_EQ(Read(type), value) << type;
}

TEST(GetLocaleInfo, LengthQueryAndBufferSizes) {
  // The pattern has 18 characters, and the null makes 19.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, nullptr, 0), 19);
  wchar_t small[4] = {L'x', L'x', L'x', L'x'};
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, small, 4), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  // Two characters and the null fill a size of 3 exactly, which must still succeed.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S1159, small, 3), 3);
  EXPECT_EQ(std::wstring(small), L"AM");
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S1159, nullptr, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(GetLocaleInfo, OtherLocalesAndUnknownItemsFail) {
  wchar_t buf[8];
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SDECIMAL, buf, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, buf, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL, buf, 8), 2);
}

TEST(GetLocaleInfo, HooksChangeAndRemoveValues) {
  hooks::SetUserLocaleInfo(LOCALE_SDECIMAL, L"\u00b7");
  EXPECT_EQ(Read(LOCALE_SDECIMAL), L"\u00b7");
  char narrow[8] = {};
  // U+00B7 is one byte in Windows-1252, so with the null the copy and the length query both answer
  // 2.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, narrow, 8), 2);
  EXPECT_EQ(std::string(narrow), "\xb7");  // Windows-1252
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0), 2);
  hooks::RemoveUserLocaleInfo(LOCALE_STIME);
  SetLastError(0);
  EXPECT_EQ(Read(LOCALE_STIME), L"<failed>");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, narrow, 8), 0);
  hooks::ResetLocaleInfo();
  EXPECT_EQ(Read(LOCALE_SDECIMAL), L".");
  EXPECT_EQ(Read(LOCALE_STIME), L":");
}

}  // namespace
