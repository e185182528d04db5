// The result row of one window worked out here from the gas-exchange formulas,
// written out independently of the module's formula classes.
#pragma once

#include <array>
#include <vector>

namespace doctest {

using Row = std::array<float, 8>;

struct Conditions {
  // 0: the flow channel measures expired gas, 1: inspired; another stored
  // value keeps both flow directions and takes the inspired formulas with
  // the expired humidity and temperature.
  int volumeType = 0;
  double pressure = 760;
  double humidity = 0;          // inspired
  double expiredHumidity = 1.0;
  double airTemperature = 25;   // constant temperature, inspired
  double breathTemperature = 36.6;
  int temperatureUnit = 0;  // of the constants
  double fio2 = 0.2093, fico2 = 0.0003, fin2 = 0.7904;
  int weight = 0;
  bool perKg = false;
};

inline double Celsius(double t, int unit) {
  if (unit == 1) return (t - 32) * 0.5555555555555556;
  if (unit == 2) return t - 273.15;
  return t;
}

inline double WaterVapour(double t) { return 13.955 - 0.6584 * t + 0.0419 * t * t; }

// Single-precision means of samples [from, from + n), flow clamped to its direction.
inline std::array<double, 4> Means(const Conditions& k, const std::vector<float>& flow, const std::vector<float>& o2,
                                   const std::vector<float>& co2, const std::vector<float>* temperature, int from,
                                   int n) {
  float s[4] = {0, 0, 0, 0};
  const float constant = float(k.volumeType == 1 ? k.airTemperature : k.breathTemperature);
  for (int i = from; i < from + n; ++i) {
    float f = flow[std::size_t(i)];
    if (k.volumeType == 1 && f < 0) f = 0;
    if (k.volumeType == 0 && f > 0) f = 0;
    s[0] += f;
    s[1] += o2[std::size_t(i)];
    s[2] += co2[std::size_t(i)];
    s[3] += temperature ? (*temperature)[std::size_t(i)] : constant;
  }
  const float d = float(n);
  return {double(s[0] / d), double(s[1] / d), double(s[2] / d), double(s[3] / d)};
}

// temperatureUnit: the unit of the mean temperature.
inline Row RowOf(const Conditions& k, const std::array<double, 4>& m, int temperatureUnit, int rowNumber,
                 double time) {
  const double F = m[0] * 60.0;
  const double fo2 = m[1] / 100.0;
  const double fco2 = m[2] / 100.0;
  const double t = Celsius(m[3], temperatureUnit);
  const bool inspired = k.volumeType != 0;
  const double rh = k.volumeType == 1 ? k.humidity : k.expiredHumidity;
  const double volume = inspired ? F : -F;
  const double stpd = t + 273.15 == 0 ? 0 : (k.pressure - WaterVapour(t) * rh) / (t + 273.15) * volume * 273.15 / 760;
  const double r = 1 - fo2 - fco2;
  double vo2, vco2, ve;
  if (inspired) {
    vo2 = (k.fio2 - k.fin2 * fo2 / r) * stpd;
    vco2 = (k.fin2 * fco2 / r - k.fico2) * stpd;
    const double tb = Celsius(k.breathTemperature, k.temperatureUnit);
    ve = (tb + 273.15) / (k.pressure - WaterVapour(tb)) * stpd * 760 / 273.15 * (1 - (k.fio2 + k.fico2)) /
         (1 - (fo2 + fco2));
  } else {
    vo2 = (r * (k.fio2 / k.fin2) - fo2) * stpd;
    vco2 = (fco2 - r * (k.fico2 / k.fin2)) * stpd;
    ve = -F;
  }
  const double perKgVO2 = k.weight > 0 ? vo2 * 1000 / k.weight : 0;
  const double perKgVCO2 = k.weight > 0 ? vco2 * 1000 / k.weight : 0;
  return Row{float(rowNumber),
             float(time),
             float(ve),
             float(k.perKg ? perKgVO2 : vo2),
             float(k.perKg ? perKgVCO2 : vco2),
             float(vco2 == 0 ? 0 : vco2 / vo2),
             float(16.318 * vo2 + 4.602 * vco2),
             float(perKgVO2 / 3.5)};
}

}  // namespace doctest
