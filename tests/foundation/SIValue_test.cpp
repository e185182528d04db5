#include "foundation/SIValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::wstring Formatted(double x, const wchar_t* unit, int precision) {
  SIValue v;
  v.Set(x, unit);
  std::wstring out;
  v.Format(out, precision);
  return out;
}

TEST(SIValue, SetChoosesAnEngineeringExponent) {
  struct Row {
    double x;
    double mantissa;
    int exponent;
  } rows[] = {{0.0, 0.0, 0}, {0.5, 500.0, -3}, {0.0005, 500.0, -6}, {1234.0, 1.234, 3},
              {999.0, 999.0, 0}, {1.0, 1.0, 0}, {-2500.0, -2.5, 3}, {0.0123, 12.3, -3}};
  for (const Row& r : rows) {
    SIValue v;
    v.Set(r.x, L"V");
    EXPECT_EQ(v.Exponent(), r.exponent) << r.x;
    EXPECT_NEAR(v.Mantissa(), r.mantissa, 1e-9 * std::fabs(r.mantissa)) << r.x;
  }
}

TEST(SIValue, FormatWritesPrefixAndUnit) {
  EXPECT_EQ(Formatted(0.0123, L"L", 2), L"12.30 mL");
  EXPECT_EQ(Formatted(2500, L"Hz", 1), L"2.5 kHz");
  EXPECT_EQ(Formatted(-0.0004, L"V", 0), L"-400 \u00B5V");
  EXPECT_EQ(Formatted(3e-10, L"s", 1), L"300.0 ps");
  EXPECT_EQ(Formatted(0, L"V", 2), L"0.00 V");
}

TEST(SIValue, EmptyUnitWritesThePlainValue) {
  EXPECT_EQ(Formatted(0.0123, L"", 4), L"0.0123");
  EXPECT_EQ(Formatted(2500, L"", 0), L"2500");
}

TEST(SIValue, GivenUnitReplacesTheOwn) {
  SIValue v;
  v.Set(0.002, L"");
  std::wstring out;
  v.Format(out, 1, L"A");
  EXPECT_EQ(out, L"2.0 mA");
  v.Set(0.002, L"V");
  v.Format(out, 1, L"A");
  EXPECT_EQ(out, L"2.0 mA");
}

TEST(SIValue, SetWithItsOwnUnit) {
  SIValue v;
  v.Set(5000, L"Pa");
  v.Set(0.07, v.Unit());
  EXPECT_EQ(v.Unit(), L"Pa");
}

TEST(SIValue, FormatAtClampsTheExponent) {
  SIValue v;
  v.Set(2e27, L"m");
  std::wstring out;
  v.FormatAt(out, 30, 0, true, L"m", false);
  EXPECT_EQ(out, L"2000 Ym");
  v.FormatAt(out, -30, -1, false, L"m", false);
  EXPECT_EQ(out, L"2e+51 ym");
}

TEST(SIValue, FormatAtExponentWithoutPrefixLetter) {
  SIValue v;
  v.Set(1500, L"g");
  std::wstring out;
  v.FormatAt(out, 2, 1, true, L"g", false);
  EXPECT_EQ(out, L"15.0 g");
  v.FormatAt(out, 3, 3, false, L"", true);
  EXPECT_EQ(out, L"1.50");
}

TEST(SIValue, RoundingToZeroNeverGivesNegativeZero) {
  SIValue v;
  v.Set(-0.001, L"");
  std::wstring out;
  v.FormatAt(out, 0, 2, true, L"", false);
  EXPECT_EQ(out, L"0.00");
  v.FormatAt(out, 0, 3, true, L"", false);
  EXPECT_EQ(out, L"-0.001");
}

TEST(SIValue, ShowPointAndDefaultNotation) {
  SIValue v;
  v.Set(0.5, L"V");
  std::wstring out;
  v.FormatAt(out, -3, 3, false, L"", true);
  EXPECT_EQ(out, L"500.");
  v.FormatAt(out, -3, 3, false, L"", false);
  EXPECT_EQ(out, L"500");
}

// Values without a logarithm are kept whole at exponent 0.
TEST(SIValue, InfiniteAndUndefinedValuesStayAtExponentZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : {inf, -inf, nan}) {
    SIValue v;
    v.Set(x, L"V");
    EXPECT_EQ(v.Exponent(), 0) << x;
    if (std::isnan(x))
      EXPECT_TRUE(std::isnan(v.Mantissa()));
    else
      EXPECT_EQ(v.Mantissa(), x);
  }
  EXPECT_EQ(Formatted(inf, L"V", 2), L"inf V");
  EXPECT_EQ(Formatted(-inf, L"V", 2), L"-inf V");
}

}  // namespace
