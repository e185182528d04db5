/*
 * Checks how SIValue splits a number into a mantissa and a power of ten and writes it with a
 * metric prefix. Set stores the value with a unit and picks an exponent that is a multiple of
 * three; Format writes it at that exponent, while FormatAt takes the exponent from the caller.
 * Formatted runs Set and Format in one go for the tables of cases.
 */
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

// The exponent is rounded down to a multiple of three, which keeps a nonzero mantissa from 1 up to
// below 1000: 0.0005 is 5e-4, so the exponent is -6 and the mantissa 500. Zero has no logarithm
// and stays at exponent 0.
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
    // The tolerance scales with the mantissa, so the row for zero must match exactly.
    EXPECT_NEAR(v.Mantissa(), r.mantissa, 1e-9 * std::fabs(r.mantissa)) << r.x;
  }
}

// Format: the engineering prefix and the unit after the value; an empty unit
// writes the plain value.
TEST(SIValue, FormatWritesPrefixAndUnit) {
  struct Case {
    double x;
    const wchar_t* unit;
    int precision;
    const wchar_t* text;
  } cases[] = {{0.0123, L"L", 2, L"12.30 mL"}, {2500, L"Hz", 1, L"2.5 kHz"},  {-0.0004, L"V", 0, L"-400 \u00B5V"},
               {3e-10, L"s", 1, L"300.0 ps"},  {0, L"V", 2, L"0.00 V"},       {0.0123, L"", 4, L"0.0123"},
               {2500, L"", 0, L"2500"}};
  for (const Case& c : cases) EXPECT_EQ(Formatted(c.x, c.unit, c.precision), c.text) << c.x << " " << c.unit;
}

// An empty own unit would by itself mean the plain value without a prefix; the unit passed to
// Format brings the prefix back, so both runs write "2.0 mA".
TEST(SIValue, GivenUnitReplacesTheOwn) {
  for (const wchar_t* own : {L"", L"V"}) {
    SIValue v;
    v.Set(0.002, own);
    std::wstring out;
    v.Format(out, 1, L"A");
    EXPECT_EQ(out, L"2.0 mA") << own;
  }
}

// The new unit comes from the object itself, so Set must not lose the text while overwriting it.
TEST(SIValue, SetWithItsOwnUnit) {
  SIValue v;
  v.Set(5000, L"Pa");
  v.Set(0.07, v.Unit());
  EXPECT_EQ(v.Unit(), L"Pa");
}

// FormatAt at a given exponent: clamped to the prefixes there are, a prefix
// letter only at a multiple of three, no negative zero from rounding, and the
// point shown on request.
TEST(SIValue, FormatAtAGivenExponent) {
  // Exponent 30 is clamped to 24, so 2e27 reads 2000 Ym; -30 is clamped to -24, giving 2e+51 ym.
  // When fixed is false the precision counts significant digits, and showPoint keeps trailing
  // zeros: 1500 at exponent 3 gives "1.50". An empty unit here does not fall back to the own unit,
  // and no prefix is written either.
  struct Case {
    double x;
    const wchar_t* ownUnit;
    int exponent, precision;
    bool fixed;
    const wchar_t* unit;
    bool showPoint;
    const wchar_t* text;
  } cases[] = {
      {2e27, L"m", 30, 0, true, L"m", false, L"2000 Ym"},   {2e27, L"m", -30, -1, false, L"m", false, L"2e+51 ym"},
      {1500, L"g", 2, 1, true, L"g", false, L"15.0 g"},     {1500, L"g", 3, 3, false, L"", true, L"1.50"},
      {-0.001, L"", 0, 2, true, L"", false, L"0.00"},       {-0.001, L"", 0, 3, true, L"", false, L"-0.001"},
      {0.5, L"V", -3, 3, false, L"", true, L"500."},        {0.5, L"V", -3, 3, false, L"", false, L"500"},
  };
  for (const Case& c : cases) {
    SIValue v;
    v.Set(c.x, c.ownUnit);
    std::wstring out;
    v.FormatAt(out, c.exponent, c.precision, c.fixed, c.unit, c.showPoint);
    EXPECT_EQ(out, c.text) << c.x << " at " << c.exponent;
  }
}

// Values without a logarithm are kept whole at exponent 0.
TEST(SIValue, InfiniteAndUndefinedValuesStayAtExponentZero) {
  // The logarithm of these values is not finite, and converting such a result to an int is
  // undefined, so Set has to keep them away from the exponent calculation.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : {inf, -inf, nan}) {
    SIValue v;
    v.Set(x, L"V");
    EXPECT_EQ(v.Exponent(), 0) << x;
    // NaN compares unequal even to itself, so it needs its own check.
    if (std::isnan(x))
      EXPECT_TRUE(std::isnan(v.Mantissa()));
    else
      EXPECT_EQ(v.Mantissa(), x);
  }
  EXPECT_EQ(Formatted(inf, L"V", 2), L"inf V");
  EXPECT_EQ(Formatted(-inf, L"V", 2), L"-inf V");
}

}  // namespace
