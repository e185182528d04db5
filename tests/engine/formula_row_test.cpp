// The expected-row helper that the document, processor and host program tests
// compare against, checked itself against one window worked out by hand.
#include "tests/engine/FormulaRow.h"

#include <gtest/gtest.h>

namespace {

// Ten samples of expired flow at -1 L/s, 16 %O2 and 4 %CO2, no temperature
// channel (breath at 36.6 degrees C), 760 mmHg, saturated, 70 kg:
//   water vapour 13.955 - 0.6584 x 36.6 + 0.0419 x 36.6^2 = 45.985124 mmHg
//   STPD (760 - 45.985124) / 309.75 x 60 x 273.15 / 760   = 49.708975 L/min
//   r = 1 - 0.16 - 0.04 = 0.80
//   VO2  = (0.80 x 0.2093 / 0.7904 - 0.16) x STPD         = 2.577018 L/min
//   VCO2 = (0.04 - 0.80 x 0.0003 / 0.7904) x STPD         = 1.973265 L/min
//   RER 0.765717, REE 16.318 VO2 + 4.602 VCO2 = 51.132745 kJ/min,
//   MET 2.577018 x 1000 / 70 / 3.5 = 10.518440
TEST(FormulaRow, AWindowWorkedOutByHand) {
  doctest::Conditions k;
  k.weight = 70;
  const std::vector<float> flow(10, -1.0f), o2(10, 16.0f), co2(10, 4.0f);
  const auto m = doctest::Means(k, flow, o2, co2, nullptr, 0, 10);
  const doctest::Row row = doctest::RowOf(k, m, k.temperatureUnit, 1, 10.0);
  EXPECT_FLOAT_EQ(row[0], 1.0f);
  EXPECT_FLOAT_EQ(row[1], 10.0f);
  EXPECT_NEAR(row[2], 60.0, 1e-4);  // VE: the expired flow in L/min
  EXPECT_NEAR(row[3], 2.577018, 1e-5);
  EXPECT_NEAR(row[4], 1.973265, 1e-5);
  EXPECT_NEAR(row[5], 0.765717, 1e-5);
  EXPECT_NEAR(row[6], 51.132745, 1e-4);
  EXPECT_NEAR(row[7], 10.518440, 1e-4);
}

}  // namespace
