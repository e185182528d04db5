// The host program's reading and writing of the settings stream agree with
// the module's own.
#include <gtest/gtest.h>

#include "engine/PersistSettings.h"
#include "host/oxhost/SettingsStream.h"
#include "host/services/ComPtr.h"
#include "host/services/ObjectStream.h"

using host::ComPtr;
using host::ObjectInStream;
using host::ObjectOutStream;
using Oxavent::OxaventSettingsRecord;
using Oxavent::PersistSettings;

namespace {

// Wraps a record in a module settings object. EXPECT is used in these helpers because gtest's
// ASSERT macros return without a value and so do not compile in a function that returns one.
ComPtr<PersistSettings> Settings(const OxaventSettingsRecord& r) {
  ComPtr<PersistSettings> s;
  EXPECT_EQ(PersistSettings::Create(s.Out()), S_OK);
  s->Record() = r;
  return s;
}

std::vector<BYTE> ModuleSaved(const OxaventSettingsRecord& r) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  // The temporary settings object lives until the end of the full expression, so it is still there
  // while Save runs.
  EXPECT_EQ(Settings(r)->Save(out.Get()), S_OK);
  return out->Bytes();
}

oxhost::StoredSettings HostRead(const std::vector<BYTE>& bytes) {
  oxhost::StoredSettings s;
  auto in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(bytes));
  EXPECT_EQ(oxhost::ReadSettingsStream(in.Get(), &s), S_OK);
  // The host must use up the stream to the last byte; a field the module writes and the host skips
  // would leave some over.
  EXPECT_EQ(in->Remaining(), 0u);
  return s;
}

std::vector<BYTE> HostWritten(const oxhost::StoredSettings& s) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  EXPECT_EQ(oxhost::WriteSettingsStream(out.Get(), s), S_OK);
  return out->Bytes();
}

}  // namespace

TEST(HostSettingsStream, ReadAndWrittenBackByTheHostItIsTheModulesStream) {
  OxaventSettingsRecord r;
  r.subject.name = L"S";
  r.environment.humidity = 0.4;
  r.calibrated = true;
  // Two points with different values in their fields show that the count, the order and the field
  // layout survive.
  r.calibrationPoints = {{0, 1, L"%O2", 1, 0.1, 20.9}, {1, 0, L"%CO2", 2, 0.2, 4}};
  r.reportOptions.allViews = false;
  r.relativeToWeight = true;
  r.text = L"note";
  const std::vector<BYTE> bytes = ModuleSaved(r);
  const oxhost::StoredSettings s = HostRead(bytes);
  EXPECT_EQ(s.name, L"S");
  EXPECT_EQ(s.humidity, 0.4);
  EXPECT_EQ(s.temperatureChannel, -1);
  ASSERT_EQ(s.points.size(), 2u);
  EXPECT_EQ(s.points[1].type, L"%CO2");
  EXPECT_FALSE(s.reportAllViews);
  EXPECT_TRUE(s.reportEnvironment);
  EXPECT_EQ(s.text, L"note");
  // The byte comparison also covers the stored fields not checked one by one above.
  EXPECT_EQ(HostWritten(s), bytes);
}

// The options of a run change what they name and nothing else.
TEST(HostSettingsStream, OptionsReachTheModule) {
  oxhost::StoredSettings s = HostRead(ModuleSaved(OxaventSettingsRecord()));
  // Channel numbers on the command line count from 1 and are stored from 0, so --flow-channel 1 to
  // --temperature-channel 4 must arrive as 0, 1, 2, 3.
  const oxhost::Options o = oxhost::ParseCommandLine(
      {"analyse", "r", "--enable", "--averaging-time", "30", "--volume-type", "inspired", "--pressure", "740",
       "--temperature-unit", "fahrenheit", "--air-temperature", "70", "--breath-temperature", "95", "--humidity",
       "0.5", "--expired-humidity", "0.9", "--inspired-o2", "0.2", "--inspired-co2", "0.001", "--inspired-n2", "0.79",
       "--weight", "80", "--relative-to-weight", "--channels", "manual", "--flow-channel", "1", "--o2-channel", "2",
       "--co2-channel", "3", "--temperature-channel", "4"});
  oxhost::ApplySettingsOptions(o.settings, s);

  // The check goes through the module's own Load, so the host's writer is tested against the code
  // that has to read its output.
  auto loaded = Settings(OxaventSettingsRecord());
  auto in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(HostWritten(s)));
  ASSERT_EQ(loaded->Load(in.Get()), S_OK);

  OxaventSettingsRecord expected;
  expected.enabled = true;
  expected.averagingTime = 30;
  expected.environment.volumeType = Oxavent::Inspired;
  expected.environment.pressure = 740;
  expected.environment.temperatureUnit = Oxavent::Fahrenheit;
  expected.environment.airTemperature = 70;
  expected.environment.breathTemperature = 95;
  expected.environment.humidity = 0.5;
  expected.environment.expiredHumidity = 0.9;
  expected.environment.inspiredO2Fraction = 0.2;
  expected.environment.inspiredCO2Fraction = 0.001;
  expected.environment.inspiredN2Fraction = 0.79;
  expected.subject.weight = 80;
  expected.relativeToWeight = true;
  expected.channels = {Oxavent::Manual, 0, 1, 2, 3};
  EXPECT_FALSE(loaded->Record() != expected);

  // No options: the stream comes back as the module wrote it.
  oxhost::StoredSettings same = HostRead(ModuleSaved(expected));
  // A default options object must leave the stream's fields alone, including those set away from
  // their defaults in expected.
  oxhost::ApplySettingsOptions(oxhost::SettingsOptions(), same);
  EXPECT_EQ(HostWritten(same), ModuleSaved(expected));
}

TEST(HostSettingsStream, HostRefusesOtherVersionsAndCutStreams) {
  std::vector<BYTE> bytes = ModuleSaved(OxaventSettingsRecord());
  oxhost::StoredSettings s;
  // A marker that both failed reads have to leave in place.
  s.name = L"untouched";
  std::vector<BYTE> older = bytes;
  older[1] = 5;
  auto in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(older));
  EXPECT_EQ(oxhost::ReadSettingsStream(in.Get(), &s), E_INVALIDARG);
  in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(std::vector<BYTE>(bytes.begin(), bytes.end() - 1)));
  // Just the final byte is missing, so the read fails at the very end. The name still being
  // untouched afterwards shows that a failed read does not leave a half-filled result behind.
  EXPECT_EQ(oxhost::ReadSettingsStream(in.Get(), &s), host::kStreamPastEnd);
  EXPECT_EQ(s.name, L"untouched");
}
