// A processor wired to a settings object, a logging result table and a host
// recording of the four gas channels, with the expected rows at hand.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/COxaventProcessor.h"
#include "engine/PersistSettings.h"
#include "tests/engine/ExpectedRow.h"
#include "tests/engine/GasRecording.h"
#include "tests/engine/LoggingTable.h"

namespace proctest {

class ProcessorTest : public ::testing::Test {
 protected:
  ProcessorTest() : settings(NewSettings()), table(ComPtr<LoggingTable>::Adopt(LoggingTable::Create())) {}

  static ComPtr<Oxavent::PersistSettings> NewSettings() {
    Oxavent::PersistSettings* s = nullptr;
    EXPECT_EQ(Oxavent::PersistSettings::Create(&s), S_OK);
    return ComPtr<Oxavent::PersistSettings>::Adopt(s);
  }

  Oxavent::OxaventSettingsRecord& Record() { return settings->Record(); }
  Oxavent::IOxaventSettings* Settings() const { return settings.Get(); }

  // SetSettings, SetTable and Reset over enumerators from position 0; the
  // temperature enumerator is given when `withTemperature`.
  bool Start(double averagingTime, double start = 0.0, bool withTemperature = false) {
    processor.SetSettings(Settings(), channelUnit);
    processor.SetTable(table.Get());
    auto t = withTemperature ? rec.Enum(kTemperature) : ComPtr<IEnumFloatEx>();
    return processor.Reset(start, interval, averagingTime, rec.Enum(kFlow).Get(), rec.Enum(kO2).Get(),
                           rec.Enum(kCO2).Get(), t.Get());
  }

  // The row the window of `length` samples from position `from` should give.
  Row Expected(int from, int length, int rowNumber, double time, bool temperatureChannel = false) {
    return doctest::ExpectedRow(Record(), rec.Samples(kFlow), rec.Samples(kO2), rec.Samples(kCO2),
                                temperatureChannel ? &rec.Samples(kTemperature) : nullptr, channelUnit, from, length,
                                rowNumber, time);
  }

  // start plus one interval per sample, added up as the processor does.
  double TimeAfter(double start, int samples) const {
    double t = start;
    for (int i = 0; i < samples; ++i) t += interval;
    return t;
  }

  void ExpectRow(int r, const Row& expected) {
    const std::vector<float> got = table->RowAt(r);
    for (int c = 0; c < 8; ++c) EXPECT_FLOAT_EQ(got[std::size_t(c)], expected[std::size_t(c)]) << "row " << r << " column " << c;
  }

  double interval = 0.01;
  int channelUnit = Oxavent::Celsius;
  GasRecording rec{interval};
  ComPtr<Oxavent::PersistSettings> settings;
  ComPtr<LoggingTable> table;
  Oxavent::COxaventProcessor processor;  // last: goes first
};

}  // namespace proctest
