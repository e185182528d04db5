// The result row a window should give, worked out from the samples and the
// formulas directly, for comparing with what the processor appends.
#pragma once

#include <array>
#include <vector>

#include "engine/GasFormulas.h"
#include "engine/OxaventCalcs.h"
#include "engine/OxaventSettingsRecord.h"

namespace proctest {

using Row = std::array<float, 8>;

struct WindowMeans {
  double flow, o2, co2, temperature;  // flow and gases as read, temperature in `unit`
  int unit;
};

// Single-precision means over [from, from + length) of each channel, the flow
// with the other direction zeroed as the stored volume type says. Without a
// temperature channel every window reads the constant temperature.
inline WindowMeans MeansOf(const Oxavent::OxaventSettingsRecord& r, const std::vector<float>& flow,
                           const std::vector<float>& o2, const std::vector<float>& co2,
                           const std::vector<float>* temperature, int channelUnit, int from, int length) {
  const Oxavent::EnvironmentSettings& env = r.environment;
  const float constant = float(env.volumeType == 1 ? env.airTemperature : env.breathTemperature);
  float s[4] = {0, 0, 0, 0};
  for (int p = from; p < from + length; ++p) {
    float f = flow[p];
    if (env.volumeType == 1 && f < 0) f = 0;
    if (env.volumeType == 0 && f > 0) f = 0;
    s[0] += f;
    s[1] += o2[p];
    s[2] += co2[p];
    s[3] += temperature ? (*temperature)[p] : constant;
  }
  const float n = float(length);
  return {s[0] / n, s[1] / n, s[2] / n, s[3] / n, temperature ? channelUnit : env.temperatureUnit};
}

// Columns 2 to 7 from the means; columns 0 and 1 from the caller.
inline Row RowOf(const Oxavent::OxaventSettingsRecord& r, const WindowMeans& m, int rowNumber, double time) {
  const Oxavent::EnvironmentSettings& env = r.environment;
  Oxavent::CExpiredCalcs expired;
  Oxavent::CInspiredCalcs inspired;
  const Oxavent::COxaventCalcs& calcs =
      env.volumeType == 0 ? static_cast<const Oxavent::COxaventCalcs&>(expired) : inspired;
  const double f = m.flow * 60.0;
  const double fo2 = m.o2 / 100.0;
  const double fco2 = m.co2 / 100.0;
  const double rh = env.volumeType == 1 ? env.humidity : env.expiredHumidity;
  const double stpd = calcs.CorrectVolume(f, env.pressure, m.temperature, rh, m.unit);
  const double vo2 = calcs.CalcVO2(stpd, env.inspiredO2Fraction, env.inspiredN2Fraction, fo2, fco2);
  const double vco2 = calcs.CalcVCO2(stpd, env.inspiredCO2Fraction, env.inspiredN2Fraction, fo2, fco2);
  const int w = r.subject.weight;
  return Row{float(rowNumber),
             float(time),
             float(Oxavent::CalcVEBtps(env.volumeType, f, stpd, env.pressure, env.breathTemperature,
                                       env.temperatureUnit, env.inspiredO2Fraction, env.inspiredCO2Fraction, fo2,
                                       fco2)),
             float(r.relativeToWeight ? Oxavent::PerKilogram(vo2, w) : vo2),
             float(r.relativeToWeight ? Oxavent::PerKilogram(vco2, w) : vco2),
             float(Oxavent::CalcRER(vco2, vo2)),
             float(Oxavent::CalcREE(vo2, vco2)),
             float(Oxavent::CalcMET(vo2, w))};
}

}  // namespace proctest
