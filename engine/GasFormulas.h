// Per-window gas-exchange formulas: temperatures, water-vapour pressure,
// ventilation at body conditions, per-kilogram values, RER, REE and MET.
// Double precision throughout; each expression is evaluated in the grouping
// written in the .cpp, so results are reproducible to the last bit.
//
// Divisors that a stored setting or a window can make zero: a result whose
// formula divides by an exact 0 is 0 instead of an infinity or a NaN.
#pragma once

namespace Oxavent {

// Temperature unit codes as stored in the settings: 0 Celsius, 1 Fahrenheit,
// 2 Kelvin; any other value is taken as Celsius.
double ToCelsius(double temperature, int unit);

// Saturated water-vapour pressure in mmHg at t degrees Celsius.
double WaterVapourPressure(double celsius);

// Minute ventilation at body temperature and pressure, saturated (L/min).
// volumeType is the stored code: 0 (expired) gives -flow; any other value
// corrects the STPD volume to body conditions using the breath temperature in
// the environment's temperature unit. flow is the mean flow x 60, fO2 and fCO2
// the mean gas fractions of the window, fio2 and fico2 the inspired fractions.
// 0 when pressure - PH2O(tb) or 1 - (fO2 + fCO2) is exactly 0.
double CalcVEBtps(int volumeType, double flow, double stpdVolume, double pressure,
                  double breathTemperature, int temperatureUnit, double fio2, double fico2,
                  double fo2, double fco2);

// value x 1000 / weight (L/min to mL/kg/min); 0 unless weight > 0.
double PerKilogram(double value, int weightKg);

// VCO2 / VO2 from the absolute values; 0 when either is exactly 0.
double CalcRER(double vco2, double vo2);

// Energy expenditure in kJ/min from the absolute VO2 and VCO2 in L/min.
double CalcREE(double vo2, double vco2);

// Oxygen uptake in mL/kg/min divided by 3.5, from the absolute VO2; 0 unless
// weight > 0.
double CalcMET(double vo2, int weightKg);

}  // namespace Oxavent
