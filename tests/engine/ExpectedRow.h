// The expected row of a window for the tests that hold a settings record: the
// record's conditions and units handed to the formula row of FormulaRow.h,
// which works the row out independently of the module's formula classes.
#pragma once

#include <vector>

#include "engine/OxaventSettingsRecord.h"
#include "tests/engine/FormulaRow.h"

namespace doctest {

// The conditions the record's settings stand for.
inline Conditions ConditionsOf(const Oxavent::OxaventSettingsRecord& r) {
  Conditions k;
  const auto& e = r.environment;
  k.volumeType = e.volumeType;
  k.pressure = e.pressure;
  k.humidity = e.humidity;
  k.expiredHumidity = e.expiredHumidity;
  k.airTemperature = e.airTemperature;
  k.breathTemperature = e.breathTemperature;
  k.temperatureUnit = e.temperatureUnit;
  k.fio2 = e.inspiredO2Fraction;
  k.fico2 = e.inspiredCO2Fraction;
  k.fin2 = e.inspiredN2Fraction;
  k.weight = r.subject.weight;
  k.perKg = r.relativeToWeight;
  return k;
}

// The row the window [from, from + n) of the channels should give; without a
// temperature channel the record's constant temperature is read, in the
// record's unit, else the channel in channelUnit.
inline Row ExpectedRow(const Oxavent::OxaventSettingsRecord& r, const std::vector<float>& flow,
                       const std::vector<float>& o2, const std::vector<float>& co2,
                       const std::vector<float>* temperature, int channelUnit, int from, int n, int rowNumber,
                       double time) {
  const Conditions k = ConditionsOf(r);
  const auto m = Means(k, flow, o2, co2, temperature, from, n);
  return RowOf(k, m, temperature ? channelUnit : k.temperatureUnit, rowNumber, time);
}

}  // namespace doctest

namespace proctest {
using Row = doctest::Row;
}  // namespace proctest
