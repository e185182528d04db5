/*
 * Corrects a measured volume to STPD and derives VO2 and VCO2 from it, taking nitrogen as neither
 * absorbed nor given off. Both classes share the volume correction but differ in its sign and in
 * which side of the nitrogen balance was measured. CorrectVolume comes first, since its result is
 * the stpdVolume of the other two.
 */
#include "engine/OxaventCalcs.h"

#include "engine/GasFormulas.h"

namespace Oxavent {

namespace {

double StpdVolume(double volume, double pressure, double temperature, double humidity,
                  int temperatureUnit) {
  const double t = ToCelsius(temperature, temperatureUnit);
  const double kelvin = t + 273.15;
  if (kelvin == 0.0) return 0.0;
  // Humidity scales the vapour pressure taken off, so at humidity 0 the full pressure counts.
  return (pressure - WaterVapourPressure(t) * humidity) / kelvin * volume * 273.15 / 760.0;
}

// Nitrogen fraction of the measured gas.
double MeasuredN2(double fo2, double fco2) { return 1.0 - fo2 - fco2; }

}  // namespace

double CInspiredCalcs::CorrectVolume(double volume, double pressure, double temperature,
                                     double humidity, int temperatureUnit) const {
  return StpdVolume(volume, pressure, temperature, humidity, temperatureUnit);
}

double CInspiredCalcs::CalcVO2(double stpdVolume, double fio2, double fin2, double fo2,
                               double fco2) const {
  const double r = MeasuredN2(fo2, fco2);
  if (r == 0.0) return 0.0;
  // fin2 / r is the expired volume per unit of inspired volume, so the second term is the oxygen
  // breathed out.
  return (fio2 - fin2 * fo2 / r) * stpdVolume;
}

double CInspiredCalcs::CalcVCO2(double stpdVolume, double fico2, double fin2, double fo2,
                                double fco2) const {
  const double r = MeasuredN2(fo2, fco2);
  if (r == 0.0) return 0.0;
  return (fin2 * fco2 / r - fico2) * stpdVolume;
}

double CExpiredCalcs::CorrectVolume(double volume, double pressure, double temperature,
                                    double humidity, int temperatureUnit) const {
  // Expired flow is negative, so -600 goes in as 600.
  return StpdVolume(-volume, pressure, temperature, humidity, temperatureUnit);
}

double CExpiredCalcs::CalcVO2(double stpdVolume, double fio2, double fin2, double fo2,
                              double fco2) const {
  if (fin2 == 0.0) return 0.0;
  const double r = MeasuredN2(fo2, fco2);
  // Here r / fin2 is the inspired volume per unit expired: 0.79 x 0.2093 / 0.7904 - 0.17 = 0.0392,
  // which times 50 is about 1.96.
  return (r * (fio2 / fin2) - fo2) * stpdVolume;
}

double CExpiredCalcs::CalcVCO2(double stpdVolume, double fico2, double fin2, double fo2,
                               double fco2) const {
  if (fin2 == 0.0) return 0.0;
  const double r = MeasuredN2(fo2, fco2);
  return (fco2 - r * (fico2 / fin2)) * stpdVolume;
}

}  // namespace Oxavent
