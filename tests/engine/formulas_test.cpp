/*
 * Checks the gas exchange arithmetic against values worked out by hand, from raw flow and
 * temperature down to the figures of a result row. A volume is first corrected to STPD, that
 * result feeds the oxygen and carbon dioxide formulas, and their absolute values feed RER, REE and
 * MET. The inspired and expired calculators share one interface, so some tests run both through a
 * base pointer and choose the sign of the flow to match. Gas fractions are given from 0 to 1, not
 * in percent. The tests share constants but no mutable state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/GasFormulas.h"
#include "engine/OxaventCalcs.h"

namespace {

using Oxavent::CExpiredCalcs;
using Oxavent::CInspiredCalcs;
using Oxavent::COxaventCalcs;

// Unit codes are plain ints here because the formulas take an int, which lets the tests also pass
// codes outside 0 to 2.
constexpr int kCelsius = 0;
constexpr int kFahrenheit = 1;
constexpr int kKelvin = 2;
constexpr int kExpired = 0;
constexpr int kInspired = 1;

// Room-air defaults of the environment settings.
constexpr double kFIO2 = 0.2093;
constexpr double kFICO2 = 0.0003;
// The three fractions add up to 1 (0.2093 + 0.0003 + 0.7904), so room air on both sides gives a
// nitrogen ratio of 1 apart from rounding.
constexpr double kFIN2 = 0.7904;

TEST(GasFormulas, TemperatureToCelsius) {
  struct Case {
    double value;
    int unit;
    double celsius;
  };
  // 98.6 F is (98.6 - 32) x 5 / 9 = 37. Codes 3, -1 and 1000 name no unit, and the value comes
  // back unchanged as if it were Celsius.
  const Case cases[] = {
      {37.0, kCelsius, 37.0},    {98.6, kFahrenheit, 37.0}, {32.0, kFahrenheit, 0.0},
      {212.0, kFahrenheit, 100.0}, {310.15, kKelvin, 37.0}, {0.0, kKelvin, -273.15},
      {25.0, 3, 25.0},           {25.0, -1, 25.0},          {-10.0, 1000, -10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " unit " << c.unit);
    EXPECT_NEAR(Oxavent::ToCelsius(c.value, c.unit), c.celsius, 1e-12);
  }
}

TEST(GasFormulas, WaterVapourPressure) {
  // 13.955 - 0.6584 * 37 + 0.0419 * 37^2 = 13.955 - 24.3608 + 57.3611
  EXPECT_NEAR(Oxavent::WaterVapourPressure(37.0), 46.9553, 1e-12);
  EXPECT_DOUBLE_EQ(Oxavent::WaterVapourPressure(0.0), 13.955);
  // 13.955 - 16.46 + 26.1875
  EXPECT_NEAR(Oxavent::WaterVapourPressure(25.0), 23.6825, 1e-12);
}

// 37 degC, saturated, 760 mmHg: (760 - 46.9553) / 310.15 * V * 273.15 / 760.
constexpr double kStpdOf600At37 = 713.0447 / 310.15 * 600.0 * 273.15 / 760.0;

TEST(CorrectVolume, BodyConditionsToStpd) {
  const CInspiredCalcs inspired;
  const CExpiredCalcs expired;
  // Pins the shared constant to a literal first, since later tests build their expectations on it.
  EXPECT_NEAR(kStpdOf600At37, 495.77409862, 1e-8);

  // The same 37 degC in every unit; an unknown unit reads as Celsius.
  struct Case {
    double temperature;
    int unit;
  };
  for (const Case& c : {Case{37.0, kCelsius}, Case{98.6, kFahrenheit}, Case{310.15, kKelvin},
                        Case{37.0, 9}}) {
    SCOPED_TRACE(testing::Message() << c.temperature << " unit " << c.unit);
    EXPECT_NEAR(inspired.CorrectVolume(600.0, 760.0, c.temperature, 1.0, c.unit),
                kStpdOf600At37, 1e-9);
    // Expiration is negative in the flow signal and comes out positive.
    EXPECT_NEAR(expired.CorrectVolume(-600.0, 760.0, c.temperature, 1.0, c.unit),
                kStpdOf600At37, 1e-9);
  }

  // Dry gas at 0 degC and 760 mmHg is already STPD; humidity scales PH2O.
  EXPECT_NEAR(inspired.CorrectVolume(600.0, 760.0, 0.0, 0.0, kCelsius), 600.0, 1e-12);
  // (760 - 23.6825 * 0.5) / 298.15 * 600 * 273.15 / 760
  EXPECT_NEAR(inspired.CorrectVolume(600.0, 760.0, 25.0, 0.5, kCelsius), 541.12526165, 1e-8);
}

TEST(CorrectVolume, ExpiredIsInspiredOfTheNegatedVolume) {
  const CInspiredCalcs inspired;
  const CExpiredCalcs expired;
  for (double v : {-600.0, -13.7, 0.0, 42.25}) {
    SCOPED_TRACE(v);
    // No tolerance is needed: negating a double is exact, so both sides go through the same
    // arithmetic on the same input.
    EXPECT_EQ(expired.CorrectVolume(v, 745.0, 33.3, 0.8, kCelsius),
              inspired.CorrectVolume(-v, 745.0, 33.3, 0.8, kCelsius));
  }
  EXPECT_GT(expired.CorrectVolume(-600.0, 760.0, 37.0, 1.0, kCelsius), 0.0);
  EXPECT_LT(inspired.CorrectVolume(-600.0, 760.0, 37.0, 1.0, kCelsius), 0.0);
}

TEST(GasExchange, RoundsInTheWrittenOrder) {
  // Bit-exact: a reordered or fused evaluation lands on a neighbouring double.
  const CInspiredCalcs inspired;
  // EXPECT_EQ allows no rounding difference, so a mathematically equal rewrite of the formula can
  // fail here while the tests with tolerances still pass.
  EXPECT_EQ(inspired.CorrectVolume(600.0, 760.0, 37.0, 1.0, kCelsius), 495.7740986237559);
  const CExpiredCalcs expired;
  EXPECT_EQ(expired.CalcVO2(50.0, kFIO2, kFIN2, 0.17, 0.04), 1.9597039473684212);
}

TEST(GasExchange, HaldaneTransformation) {
  // Vstpd 50 L/min, mixed gas 17 % O2 and 4 % CO2, so r = 0.79.
  struct Case {
    const char* name;
    const COxaventCalcs* calcs;
    double vo2;
    double vco2;
  };
  const CInspiredCalcs inspired;
  const CExpiredCalcs expired;
  // Nitrogen is taken to pass through unchanged, so the volume that was not measured follows from
  // it. Expired: 50 x 0.79 / 0.7904 = 49.9747 L inspired, carrying 10.4597 L of O2, less 50 x 0.17
  // = 8.5 L expired, leaves 1.9597. Inspired: 50 x 0.7904 / 0.79 = 50.0253 L expired.
  const Case cases[] = {
      // 50 * (0.79 * 0.2093 / 0.7904 - 0.17), 50 * (0.04 - 0.79 * 0.0003 / 0.7904)
      {"expired", &expired, 1.95970394737, 1.98500759109},
      // 50 * (0.2093 - 0.7904 * 0.17 / 0.79), 50 * (0.7904 * 0.04 / 0.79 - 0.0003)
      {"inspired", &inspired, 1.96069620253, 1.98601265823},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.calcs->CalcVO2(50.0, kFIO2, kFIN2, 0.17, 0.04), c.vo2, 1e-10);
    EXPECT_NEAR(c.calcs->CalcVCO2(50.0, kFICO2, kFIN2, 0.17, 0.04), c.vco2, 1e-10);
  }
}

TEST(GasExchange, RoomAirInAndOutExchangesNothing) {
  const CInspiredCalcs inspired;
  const CExpiredCalcs expired;
  for (const COxaventCalcs* calcs : {static_cast<const COxaventCalcs*>(&expired),
                                     static_cast<const COxaventCalcs*>(&inspired)}) {
    const double vstpd = calcs->CorrectVolume(calcs == &expired ? -600.0 : 600.0, 760.0, 37.0,
                                              1.0, kCelsius);
    // Without this check a volume of 0 would make both exchanges 0 and the test would pass for the
    // wrong reason. The expected volume is about 495.8.
    ASSERT_GT(vstpd, 400.0);
    EXPECT_NEAR(calcs->CalcVO2(vstpd, kFIO2, kFIN2, kFIO2, kFICO2), 0.0, 1e-12);
    EXPECT_NEAR(calcs->CalcVCO2(vstpd, kFICO2, kFIN2, kFIO2, kFICO2), 0.0, 1e-12);
  }
}

TEST(GasExchange, AbsoluteZeroGivesAnEmptyRow) {
  const CInspiredCalcs inspired;
  const CExpiredCalcs expired;
  for (const COxaventCalcs* calcs : {static_cast<const COxaventCalcs*>(&expired),
                                     static_cast<const COxaventCalcs*>(&inspired)}) {
    for (double v : {-600.0, 600.0}) {
      // 0 K becomes -273.15 degrees C, so the absolute temperature in the divisor is 0. The
      // correction gives 0 instead of an infinity, and that zero then runs through the later
      // formulas, including RER with 0 / 0.
      const double vstpd = calcs->CorrectVolume(v, 760.0, 0.0, 1.0, kKelvin);
      EXPECT_EQ(vstpd, 0.0);
      const double vo2 = calcs->CalcVO2(vstpd, kFIO2, kFIN2, 0.17, 0.04);
      const double vco2 = calcs->CalcVCO2(vstpd, kFICO2, kFIN2, 0.17, 0.04);
      EXPECT_EQ(vo2, 0.0);
      EXPECT_EQ(vco2, 0.0);
      EXPECT_EQ(Oxavent::CalcRER(vco2, vo2), 0.0);
      EXPECT_EQ(Oxavent::CalcREE(vo2, vco2), 0.0);
      EXPECT_EQ(Oxavent::CalcMET(vo2, 70), 0.0);
    }
  }
  // -273.15 degC itself, whatever unit it was given in.
  EXPECT_EQ(inspired.CorrectVolume(600.0, 760.0, -273.15, 0.0, kCelsius), 0.0);
}

TEST(VEBtps, VolumeTypeSelectsTheFormula) {
  // At 37 degC, saturated, 760 mmHg, BTPS undoes the STPD correction, leaving
  // the nitrogen ratio: 600 * (1 - 0.2096) / (1 - 0.21).
  const double vstpd = kStpdOf600At37;
  const double inspiredVE = 600.0 * 0.7904 / 0.79;
  struct Case {
    int volumeType;
    double expected;
  };
  // Codes 2 and -1 name no volume type and must give the inspired result.
  for (const Case& c : {Case{kExpired, 600.0}, Case{kInspired, inspiredVE}, Case{2, inspiredVE},
                        Case{-1, inspiredVE}}) {
    SCOPED_TRACE(c.volumeType);
    const double flow = c.volumeType == kExpired ? -600.0 : 600.0;
    EXPECT_NEAR(Oxavent::CalcVEBtps(c.volumeType, flow, vstpd, 760.0, 37.0, kCelsius, kFIO2,
                                    kFICO2, 0.17, 0.04),
                c.expected, 1e-9);
  }
}

TEST(VEBtps, BreathTemperatureInTheEnvironmentUnit) {
  const double inspiredVE = 600.0 * 0.7904 / 0.79;
  struct Case {
    double breathTemperature;
    int unit;
  };
  for (const Case& c : {Case{98.6, kFahrenheit}, Case{310.15, kKelvin}, Case{37.0, 7}}) {
    SCOPED_TRACE(testing::Message() << c.breathTemperature << " unit " << c.unit);
    EXPECT_NEAR(Oxavent::CalcVEBtps(kInspired, 600.0, kStpdOf600At37, 760.0, c.breathTemperature,
                                    c.unit, kFIO2, kFICO2, 0.17, 0.04),
                inspiredVE, 1e-9);
  }
  // Read as Celsius, 98.6 would be far off.
  EXPECT_GT(std::fabs(Oxavent::CalcVEBtps(kInspired, 600.0, kStpdOf600At37, 760.0, 98.6, kCelsius,
                                          kFIO2, kFICO2, 0.17, 0.04) -
                      inspiredVE),
            10.0);
}

TEST(PerWeight, ZeroOrNegativeWeightGivesZero) {
  struct Case {
    int weight;
    double perKg;
    double met;
  };
  // VO2 2.8 L/min: 2800 / 80 = 35 mL/kg/min, MET 10.
  const Case cases[] = {{80, 35.0, 10.0}, {1, 2800.0, 800.0}, {0, 0.0, 0.0}, {-5, 0.0, 0.0}};
  // MET is the per-kilogram value over 3.5, so 1 kg gives 2800 and 800. Weights of 0 and below
  // give 0, not an infinity or a negative rate.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    EXPECT_NEAR(Oxavent::PerKilogram(2.8, c.weight), c.perKg, 1e-12);
    EXPECT_NEAR(Oxavent::CalcMET(2.8, c.weight), c.met, 1e-12);
  }
}

TEST(RerAndRee, FromAbsoluteValues) {
  EXPECT_DOUBLE_EQ(Oxavent::CalcRER(1.5, 2.0), 0.75);
  EXPECT_DOUBLE_EQ(Oxavent::CalcRER(-1.0, 4.0), -0.25);
  // 16.318 * 2 + 4.602 * 1.5 = 32.636 + 6.903
  EXPECT_NEAR(Oxavent::CalcREE(2.0, 1.5), 39.539, 1e-12);
  EXPECT_EQ(Oxavent::CalcREE(0.0, 0.0), 0.0);
}

// Every result whose formula divides by an exact zero is 0, never an infinity
// or a NaN; a divisor that is merely tiny still divides.
TEST(ZeroDivisor, ResultIsZero) {
  const CInspiredCalcs inspired;
  const CExpiredCalcs expired;
  // Taken from the function itself so that pressure minus vapour pressure is exactly 0; a typed
  // 46.9553 could miss it by a rounding step.
  const double p37 = Oxavent::WaterVapourPressure(37.0);
  struct Case {
    std::string name;
    std::function<double()> value;
  };
  // The values are lambdas so that each formula runs inside the loop, under its own trace name.
  // The VE case with 0.7 and 0.3 depends on the order of evaluation: 0.7 + 0.3 rounds to exactly
  // 1, while 1 - 0.7 - 0.3 does not reach 0.
  const std::vector<Case> cases = {
      {"inspired VO2, r = 0 (50/50)", [&] { return inspired.CalcVO2(50, kFIO2, kFIN2, 0.5, 0.5); }},
      {"inspired VO2, r = 0 (pure O2)", [&] { return inspired.CalcVO2(50, kFIO2, kFIN2, 1.0, 0.0); }},
      {"inspired VCO2, r = 0 (50/50)",
       [&] { return inspired.CalcVCO2(50, kFICO2, kFIN2, 0.5, 0.5); }},
      {"inspired VCO2, r = 0 (pure CO2)",
       [&] { return inspired.CalcVCO2(50, kFICO2, kFIN2, 0.0, 1.0); }},
      {"expired VO2, FIN2 = 0", [&] { return expired.CalcVO2(50, kFIO2, 0.0, 0.17, 0.04); }},
      {"expired VCO2, FIN2 = 0", [&] { return expired.CalcVCO2(50, kFICO2, 0.0, 0.17, 0.04); }},
      {"VE, P = PH2O(tb)",
       [&] { return Oxavent::CalcVEBtps(kInspired, 600, 500, p37, 37.0, kCelsius, kFIO2, kFICO2,
                                        0.17, 0.04); }},
      {"VE, fO2 + fCO2 = 1",
       [&] { return Oxavent::CalcVEBtps(kInspired, 600, 500, 760, 37.0, kCelsius, kFIO2, kFICO2,
                                        0.7, 0.3); }},
      {"RER, VO2 = 0", [] { return Oxavent::CalcRER(1.2, 0.0); }},
      {"RER, VO2 = -0", [] { return Oxavent::CalcRER(-1.2, -0.0); }},
      {"RER, VCO2 = VO2 = 0", [] { return Oxavent::CalcRER(0.0, 0.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value(), 0.0);
  }

  // The guard tests for exact zero, not for a small threshold, so 1 / 1e-300 is carried out.
  EXPECT_DOUBLE_EQ(Oxavent::CalcRER(1.0, 1e-300), 1e300);
  // 1 - 0.7 - 0.3 is 2^-54, not 0: the inspired formulas still divide.
  EXPECT_TRUE(std::isfinite(inspired.CalcVO2(50, kFIO2, kFIN2, 0.7, 0.3)));
  // 50 x 0.7904 x 0.7 / 2^-54 is roughly 5e17.
  EXPECT_GT(std::fabs(inspired.CalcVO2(50, kFIO2, kFIN2, 0.7, 0.3)), 1e15);
}

}  // namespace
