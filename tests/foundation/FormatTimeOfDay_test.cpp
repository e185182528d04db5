/*
 * Formats numbers of seconds as times of day and compares the texts. Each test sets the user's
 * values through the hooks before it builds a LocaleInfo, because the record reads them while it
 * is constructed. Check then passes that record and one time to FormatTimeOfDay.
 */
#include "foundation/FormatTimeOfDay.h"

#include <gtest/gtest.h>

#include "platform/win32/testhooks/locale_hooks.h"

namespace {

namespace hooks = win32::testhooks;

// A run-time library whose numeric locale the host has set: the record reads
// the values and leaves the process's locale alone.
char* HostChoseALocale(int category, const char* name) {
  static char chosen[] = "C.UTF-8";
  // Only a query for LC_NUMERIC gets an answer, and the name differs from "C", which marks the
  // locale as the host's choice. Calls that would set a locale get null.
  return category == LC_NUMERIC && !name ? chosen : nullptr;
}

struct Case {
  double seconds;
  const wchar_t* text;
};

void Check(const LocaleInfo& info, const Case& c) {
  WYK::String out(L"stale");
  FormatTimeOfDay(info, TimeOfDay{c.seconds}, out);
  EXPECT_STREQ(out.CStr(), c.text) << c.seconds;
}

TEST(FormatTimeOfDay, TwentyFourHours) {
  hooks::SetUserLocaleInfo(LOCALE_ITIME, L"1");
  const LocaleInfo info(LocaleInfo::Runtime{&HostChoseALocale});
  ASSERT_TRUE(info.is24Hour);
  ASSERT_FALSE(info.installedLocale);
  // Rounding to hundredths comes before the split into fields: 3599.996 becomes 3600.00 and so
  // 1:00:00.00. Whole days drop out, so 90000 - 86400 leaves 3600, one hour. A negative time is
  // written as its size behind a minus sign.
  const Case cases[] = {
      {59 * 60 + 59.996, L"1:00:00.00"},  // rounds up through the minute and the hour
      {-61, L"-0:01:01.00"},
      {0, L"0:00:00.00"},
      {13 * 3600 + 5 * 60 + 7.126, L"13:05:07.13"},
      {10.994, L"0:00:10.99"},
      {10.995, L"0:00:11.00"},
      {86399.999, L"0:00:00.00"},
      {90000, L"1:00:00.00"},  // past a day
  };
  for (const Case& c : cases) Check(info, c);
}

TEST(FormatTimeOfDay, TwelveHours) {
  const LocaleInfo info(LocaleInfo::Runtime{&HostChoseALocale});
  ASSERT_FALSE(info.is24Hour);
  // Hours 0 and 12 both print as 12. The marker is chosen after rounding, so 11:59:59.996 becomes
  // 12:00:00.00 PM.
  const Case cases[] = {
      {12 * 3600 + 34 * 60 + 56.5, L"12:34:56.50 PM"},
      {0, L"12:00:00.00 AM"},
      {13 * 3600, L"1:00:00.00 PM"},
      {11 * 3600 + 59 * 60 + 59.996, L"12:00:00.00 PM"},
      {23 * 3600 + 59 * 60, L"11:59:00.00 PM"},
      {-3600, L"-1:00:00.00 AM"},
  };
  for (const Case& c : cases) Check(info, c);
}

TEST(FormatTimeOfDay, UsersSeparatorAndMarkers) {
  hooks::SetUserLocaleInfo(LOCALE_STIME, L".");
  hooks::SetUserLocaleInfo(LOCALE_S1159, L"vorm.");
  hooks::SetUserLocaleInfo(LOCALE_S2359, L"nachm.");
  const LocaleInfo info(LocaleInfo::Runtime{&HostChoseALocale});
  Check(info, {3 * 3600 + 4 * 60 + 5, L"3.04.05.00 vorm."});
  Check(info, {15 * 3600, L"3.00.00.00 nachm."});
}

}  // namespace
