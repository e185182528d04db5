// Read-out texts: fixed decimals, values that round to zero, units.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/ReadOutText.h"

using GUILib::ReadOutText;

TEST(ReadOutText, FixedDecimalsThenABlankAndTheUnits) {
  struct Case {
    const wchar_t* prefix;
    double value;
    int decimals;
    const wchar_t* units;
    const wchar_t* text;
  };
  // The minus sign is dropped only when every printed digit is zero: at three decimals -0.0004
  // loses it, while -0.0005 rounds to -0.001 and keeps it. Empty units leave no trailing blank.
  const Case cases[] = {
      {L"x = ", 12.5, 1, L"s", L"x = 12.5 s"},
      {L"y = ", 1.23456, 3, L"L/min", L"y = 1.235 L/min"},
      {L"y = ", 0.8, 3, L"", L"y = 0.800"},
      {L"y = ", -0.0004, 3, L"", L"y = 0.000"},  // would be -0.000
      {L"x = ", -0.04, 1, L"s", L"x = 0.0 s"},
      {L"y = ", -0.0005, 3, L"", L"y = -0.001"},
      {L"y = ", -2.25, 3, L"mL", L"y = -2.250 mL"},
      {L"x = ", 1e7, 1, L"s", L"x = 10000000.0 s"},
  };
  for (const Case& k : cases) EXPECT_EQ(ReadOutText(k.prefix, k.value, k.decimals, k.units), k.text) << k.text;
}

TEST(ReadOutText, LargeAndNonFiniteValuesStayReadable) {
  EXPECT_EQ(ReadOutText(L"y = ", INFINITY, 3, L""), L"y = inf");
  // The length is 4 for the prefix, 301 digits before the point, and 4 for the point with three
  // decimals.
  EXPECT_EQ(ReadOutText(L"y = ", 1e300, 3, L"").size(), 4u + 301u + 4u);
}
