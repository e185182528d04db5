// STPD volume, VO2 and VCO2 for the two measuring set-ups. The processor picks
// one object by the stored volume type and keeps it for the run. Stateless.
#pragma once

namespace Oxavent {

class COxaventCalcs {
 public:
  virtual ~COxaventCalcs() = default;

  // Measured volume per minute (mean flow x 60) corrected to STPD. pressure in
  // mmHg, humidity a fraction, temperature in the given unit (see ToCelsius).
  // 0 at absolute zero.
  virtual double CorrectVolume(double volume, double pressure, double temperature,
                               double humidity, int temperatureUnit) const = 0;
  // Oxygen uptake and carbon-dioxide output by the Haldane transformation;
  // fo2 and fco2 are the measured fractions of the window.
  virtual double CalcVO2(double stpdVolume, double fio2, double fin2, double fo2,
                         double fco2) const = 0;
  virtual double CalcVCO2(double stpdVolume, double fico2, double fin2, double fo2,
                          double fco2) const = 0;
};

// The flow channel measures inspired gas (positive flow). VO2 and VCO2 are 0
// when r = 1 - fO2 - fCO2 is exactly 0.
class CInspiredCalcs : public COxaventCalcs {
 public:
  double CorrectVolume(double volume, double pressure, double temperature, double humidity,
                       int temperatureUnit) const override;
  double CalcVO2(double stpdVolume, double fio2, double fin2, double fo2,
                 double fco2) const override;
  double CalcVCO2(double stpdVolume, double fico2, double fin2, double fo2,
                  double fco2) const override;
};

// The flow channel measures expired gas (negative flow, so the STPD volume is
// positive for expiration). VO2 and VCO2 are 0 when fin2 is exactly 0.
class CExpiredCalcs : public COxaventCalcs {
 public:
  double CorrectVolume(double volume, double pressure, double temperature, double humidity,
                       int temperatureUnit) const override;
  double CalcVO2(double stpdVolume, double fio2, double fin2, double fo2,
                 double fco2) const override;
  double CalcVCO2(double stpdVolume, double fico2, double fin2, double fo2,
                  double fco2) const override;
};

}  // namespace Oxavent
