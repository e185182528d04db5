/*
 * Stateless arithmetic in which the ventilation formula first brings its breath temperature to
 * Celsius, and the per-kilogram step serves MET as well.
 */
#include "engine/GasFormulas.h"

namespace Oxavent {

namespace {
constexpr double kZeroCelsius = 273.15;  // K
constexpr double kStandardPressure = 760.0;  // mmHg
}  // namespace

double ToCelsius(double temperature, int unit) {
  switch (unit) {
    case 1:
      // 98.6 F gives 66.6 x 5/9 = 37 C.
      return (temperature - 32.0) * 0.5555555555555556;
    case 2:
      return temperature - kZeroCelsius;
    default:
      return temperature;
  }
}

double WaterVapourPressure(double celsius) {
  return 13.955 - 0.6584 * celsius + 0.0419 * (celsius * celsius);
}

double CalcVEBtps(int volumeType, double flow, double stpdVolume, double pressure,
                  double breathTemperature, int temperatureUnit, double fio2, double fico2,
                  double fo2, double fco2) {
  if (volumeType == 0) return -flow;

  const double tb = ToCelsius(breathTemperature, temperatureUnit);
  const double dryPressure = pressure - WaterVapourPressure(tb);
  const double measuredN2 = 1.0 - (fo2 + fco2);
  if (dryPressure == 0.0 || measuredN2 == 0.0) return 0.0;
  // The first factors undo the STPD correction for breath temperature and dry pressure; the ratio
  // of inspired to measured nitrogen then turns the inspired volume into the expired one.
  return (tb + kZeroCelsius) / dryPressure * stpdVolume * kStandardPressure / kZeroCelsius *
         (1.0 - (fio2 + fico2)) / measuredN2;
}

double PerKilogram(double value, int weightKg) {
  if (weightKg <= 0) return 0.0;
  // 2.8 L/min at 70 kg gives 2800 / 70 = 40 mL/kg/min, from which CalcMET makes 11.43.
  return value * 1000.0 / weightKg;
}

double CalcRER(double vco2, double vo2) {
  if (vco2 == 0.0 || vo2 == 0.0) return 0.0;
  return vco2 / vo2;
}

double CalcREE(double vo2, double vco2) { return 16.318 * vo2 + 4.602 * vco2; }

double CalcMET(double vo2, int weightKg) { return PerKilogram(vo2, weightKg) / 3.5; }

}  // namespace Oxavent
