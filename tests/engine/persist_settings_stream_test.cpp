/*
 * Pins down the stream format of the settings and what Load and Save do to a record when they
 * succeed or fail. Records from Touched, or plain defaults, become bytes either through Save or
 * through StreamOf, a second writer that can also produce older versions; LoadFrom reads them back
 * and the comparison helpers check the result. Since StreamOf does not use Save, a mistake shared
 * by Save and Load still shows. Loading is all or nothing: a failed load leaves the record as it
 * was, flags included. A change to the format has to be carried into Touched, StreamOf and the
 * table of versions together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/PersistSettings.h"
#include "foundation/XWYK.h"
#include "host/services/ComPtr.h"
#include "host/services/ObjectStream.h"

using host::ComPtr;
using host::ObjectInStream;
using host::ObjectOutStream;
using Oxavent::CalibrationPoint;
using Oxavent::OxaventSettingsRecord;
using Oxavent::PersistSettings;

namespace {

using Bytes = std::vector<BYTE>;

ComPtr<PersistSettings> NewSettings() {
  // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
  // void.
  ComPtr<PersistSettings> s;
  EXPECT_EQ(PersistSettings::Create(s.Out()), S_OK);
  return s;
}

// A record in which every stored member differs from its default.
OxaventSettingsRecord Touched() {
  OxaventSettingsRecord r;
  r.enabled = true;
  r.relativeToWeight = true;
  r.recordingTime = 1800;
  r.averagingTime = 15;
  r.text = L"treadmill, ramp protocol";
  r.subject.name = L"Jane Q. Subject";
  r.subject.age = 34;
  r.subject.weight = 61;
  r.subject.height = 168;
  r.subject.gender = 1;
  r.subject.idNumber = L"ID-0042";
  r.subject.comments = L"fasted \u00B0";
  r.environment.volumeType = Oxavent::Inspired;
  r.environment.environmentReserved = 3;
  r.environment.temperatureUnit = Oxavent::Kelvin;
  r.environment.pressure = 745.5;
  r.environment.airTemperature = 296.15;
  r.environment.humidity = 0.45;
  r.environment.breathTemperature = 308.2;
  r.environment.expiredHumidity = 0.95;
  r.environment.inspiredO2Fraction = 0.2094;
  r.environment.inspiredCO2Fraction = 0.0004;
  r.environment.inspiredN2Fraction = 0.7902;
  r.channels.channelSetup = Oxavent::Ambrel8M;
  r.channels.flowChannel = 5;
  r.channels.o2Channel = 6;
  r.channels.co2Channel = 7;
  r.channels.temperatureChannel = 4;
  r.calibration.firstGasFlushTime = 11;
  r.calibration.firstGasSampleTime = 12;
  r.calibration.firstGasO2Percent = 20.9;
  r.calibration.firstGasCO2Percent = 0.04;
  r.calibration.gasSwitchWaitTime = 13;
  r.calibration.secondGasFlushTime = 14;
  r.calibration.secondGasSampleTime = 15;
  r.calibration.secondGasO2Percent = 15.0;
  r.calibration.secondGasCO2Percent = 5.0;
  r.calibrated = true;
  // Two gases on the O2 and CO2 channels set above, 6 and 7. The last value of each point repeats
  // the matching percentage of the calibration settings, for example 20.9 for O2 in gas 0.
  r.calibrationPoints = {{0, 6, L"%O2", 1.25, 0.01, 20.9},
                         {0, 7, L"%CO2", 0.02, 0.001, 0.04},
                         {1, 6, L"%O2", 0.9, 0.02, 15.0},
                         {1, 7, L"%CO2", 2.5, 0.03, 5.0}};
  r.reportOptions = {false, false, false, false};
  // Neither flag is part of the stream. They are set here so that a test can see which of them
  // Save and Load clear.
  r.settingsChanged = true;
  r.recalculationNeeded = true;
  return r;
}

// Writes r as a stream of the given version, item by item as the format lists
// them, written here independently of Save. enabledValue is the short stored
// for `enabled` (any non-zero means true).
Bytes StreamOf(int version, const OxaventSettingsRecord& r, SHORT enabledValue = -1) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  IPersistOutStream* s = out.Get();
  auto text = [s](const WYK::String& t) { s->WriteString(t.Rep()); };
  s->WriteInt(version);
  // Any negative argument means "take the record's value", so a test can force 7 but not a
  // negative short.
  s->WriteShort(enabledValue < 0 ? SHORT(r.enabled) : enabledValue);
  s->WriteDouble(r.averagingTime);
  s->WriteDouble(r.recordingTime);
  text(r.subject.name);
  for (int v : {r.subject.age, r.subject.weight, r.subject.height, r.subject.gender}) s->WriteInt(v);
  text(r.subject.idNumber);
  text(r.subject.comments);
  // An end of group is an item of its own, one tag byte long, and Load has to expect it at exactly
  // this place.
  s->EndGroup();
  const auto& e = r.environment;
  s->WriteInt(e.volumeType);
  s->WriteInt(e.environmentReserved);
  for (double v : {e.pressure, e.airTemperature, e.humidity, e.breathTemperature, e.expiredHumidity,
                   e.inspiredO2Fraction, e.inspiredCO2Fraction, e.inspiredN2Fraction})
    s->WriteDouble(v);
  // The unit joined the format in version 4 and follows the doubles, apart from the other two ints
  // of its group. Placed beside them it would shift everything behind it in older streams.
  if (version >= 4) s->WriteInt(e.temperatureUnit);
  s->EndGroup();
  const auto& c = r.channels;
  for (int v : {c.channelSetup, c.flowChannel, c.o2Channel, c.co2Channel, c.temperatureChannel}) s->WriteInt(v);
  s->EndGroup();
  const auto& g = r.calibration;
  s->WriteInt(g.firstGasFlushTime);
  s->WriteInt(g.firstGasSampleTime);
  s->WriteDouble(g.firstGasO2Percent);
  s->WriteDouble(g.firstGasCO2Percent);
  s->WriteInt(g.gasSwitchWaitTime);
  s->WriteInt(g.secondGasFlushTime);
  s->WriteInt(g.secondGasSampleTime);
  s->WriteDouble(g.secondGasO2Percent);
  s->WriteDouble(g.secondGasCO2Percent);
  if (version >= 3) {
    s->WriteShort(r.calibrated);
    // Stored in 16 bits and read back unsigned, so a stream can announce at most 65535 points.
    s->WriteShort(SHORT(r.calibrationPoints.size()));
    for (const CalibrationPoint& p : r.calibrationPoints) {
      s->WriteInt(p.gas);
      s->WriteInt(p.channel);
      text(p.type);
      s->WriteDouble(p.mean);
      s->WriteDouble(p.sdev);
      s->WriteDouble(p.percentage);
    }
  }
  s->EndGroup();
  // From version 2 on the report options form a group with its own end mark. Versions 0 and 1 lack
  // the group and its mark, and so have the same layout.
  if (version >= 2) {
    const auto& o = r.reportOptions;
    s->WriteShort(o.subjectDetails);
    s->WriteShort(o.calibration);
    s->WriteShort(o.allViews);
    if (version >= 4) s->WriteShort(o.environment);
    s->EndGroup();
  }
  // These two items get no group of their own; the end mark after them closes the whole record and
  // is present in every version.
  if (version >= 6) {
    s->WriteShort(r.relativeToWeight);
    text(r.text);
  }
  s->EndGroup();
  EXPECT_EQ(out->Status(), S_OK);
  return out->Bytes();
}

// A successful Save clears settingsChanged, so a test that needs the flag set has to set it after
// calling this.
Bytes Saved(PersistSettings* settings) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  EXPECT_EQ(settings->Save(out.Get()), S_OK);
  return out->Bytes();
}

// Load's result; *remaining receives what it left unread.
HRESULT LoadFrom(PersistSettings* settings, const Bytes& bytes, std::size_t* remaining = nullptr) {
  auto in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(bytes));
  const HRESULT hr = settings->Load(in.Get());
  // Filled in after a failure too, which lets a test check how far a refused load had read.
  if (remaining) *remaining = in->Remaining();
  return hr;
}

void ExpectSamePoints(const std::vector<CalibrationPoint>& a, const std::vector<CalibrationPoint>& b) {
  // Returns from this helper if the sizes differ, so the loop cannot index past the shorter
  // vector; the calling test goes on.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].gas, b[i].gas);
    EXPECT_EQ(a[i].channel, b[i].channel);
    EXPECT_TRUE(a[i].type == b[i].type);
    EXPECT_EQ(a[i].mean, b[i].mean);
    EXPECT_EQ(a[i].sdev, b[i].sdev);
    EXPECT_EQ(a[i].percentage, b[i].percentage);
  }
}

// Everything a record holds, points, `calibrated` and flags included.
void ExpectIdentical(const OxaventSettingsRecord& a, const OxaventSettingsRecord& b) {
  // The record's own comparison ignores the flags: the first test expects no difference between a
  // saved and a loaded record although their recalculationNeeded differs. Hence the separate
  // checks below.
  EXPECT_FALSE(a != b);
  EXPECT_EQ(a.calibrated, b.calibrated);
  EXPECT_EQ(a.settingsChanged, b.settingsChanged);
  EXPECT_EQ(a.recalculationNeeded, b.recalculationNeeded);
  ExpectSamePoints(a.calibrationPoints, b.calibrationPoints);
}

}  // namespace

TEST(SettingsStream, SaveAndLoadGiveAnEqualRecordWithBothFlagsCleared) {
  auto saved = NewSettings();
  saved->Record() = Touched();
  const Bytes bytes = Saved(saved.Get());
  EXPECT_FALSE(saved->Record().settingsChanged);
  EXPECT_TRUE(saved->Record().recalculationNeeded);  // Save clears only settingsChanged

  auto loaded = NewSettings();
  // Both flags are raised beforehand, so finding them false afterwards shows that Load cleared
  // them.
  loaded->Record().settingsChanged = true;
  loaded->Record().recalculationNeeded = true;
  std::size_t remaining = 1;
  EXPECT_EQ(LoadFrom(loaded.Get(), bytes, &remaining), S_OK);
  EXPECT_EQ(remaining, 0u);
  const OxaventSettingsRecord& r = loaded->Record();
  EXPECT_FALSE(r != saved->Record());
  EXPECT_FALSE(r.settingsChanged);
  EXPECT_FALSE(r.recalculationNeeded);
  EXPECT_TRUE(r.calibrated);
  ExpectSamePoints(r.calibrationPoints, Touched().calibrationPoints);

  // The defaults survive the trip as well.
  auto plain = NewSettings();
  auto again = NewSettings();
  // Starting from touched values makes a skipped member visible: it would keep its touched value
  // instead of returning to the default.
  again->Record() = Touched();
  EXPECT_EQ(LoadFrom(again.Get(), Saved(plain.Get())), S_OK);
  ExpectIdentical(again->Record(), OxaventSettingsRecord());
}

// The bytes of Save are those of the format, item for item; among them the
// four calibration points follow their count as a 16-bit value.
TEST(SettingsStream, SaveWritesTheCurrentFormat) {
  auto settings = NewSettings();
  settings->Record() = Touched();
  const Bytes bytes = Saved(settings.Get());
  // StreamOf gets a fresh record, as Save has just cleared a flag in the one held by settings. The
  // bytes still agree because flags are not stored.
  EXPECT_EQ(bytes, StreamOf(6, Touched()));

  auto in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(bytes));
  int version = 0;
  EXPECT_EQ(in->ReadInt(&version), S_OK);
  EXPECT_EQ(version, Oxavent::kSettingsVersion);
  EXPECT_EQ(version, 6);
  // Skip to the calibration group: after the last second-gas percentage come
  // `calibrated` and the count, both shorts.
  double d = 0;
  int i = 0;
  SHORT sh = 0;
  IWYKString* t = nullptr;
  // The reads up to the count mirror the writes in StreamOf one by one; one read too many or too
  // few would put the two shorts checked at the end out of place.
  in->ReadShort(&sh);
  in->ReadDouble(&d);
  in->ReadDouble(&d);
  in->ReadString(&t);
  // Each string read hands over a reference, which has to be released before t is used for the
  // next one.
  t->Release();
  for (int k = 0; k < 4; ++k) in->ReadInt(&i);
  for (int k = 0; k < 2; ++k) {
    in->ReadString(&t);
    t->Release();
  }
  in->EndGroup();
  // Volume type and the reserved int, then eight doubles, then the temperature unit, which comes
  // last in its group.
  for (int k = 0; k < 2; ++k) in->ReadInt(&i);
  for (int k = 0; k < 8; ++k) in->ReadDouble(&d);
  in->ReadInt(&i);
  in->EndGroup();
  for (int k = 0; k < 5; ++k) in->ReadInt(&i);
  in->EndGroup();
  in->ReadInt(&i);
  in->ReadInt(&i);
  in->ReadDouble(&d);
  in->ReadDouble(&d);
  // The wait between the gases and the two times of the second gas, followed by its two
  // percentages.
  for (int k = 0; k < 3; ++k) in->ReadInt(&i);
  in->ReadDouble(&d);
  in->ReadDouble(&d);
  EXPECT_EQ(in->ReadShort(&sh), S_OK);
  // Booleans are written as 1, not as the -1 of VARIANT_TRUE.
  EXPECT_EQ(sh, 1);
  EXPECT_EQ(in->ReadShort(&sh), S_OK);
  EXPECT_EQ(sh, 4);
  EXPECT_EQ(in->ReadInt(&i), S_OK);  // the first point's gas
  EXPECT_EQ(in->Status(), S_OK);
}

TEST(SettingsStream, OlderVersionsKeepWhatTheyDoNotCarry) {
  const OxaventSettingsRecord defaults;
  OxaventSettingsRecord stored = Touched();
  stored.environment.expiredHumidity = 0.5;  // replaced by 1.0 below version 3
  stored.channels.channelSetup = Oxavent::Automatic;  // replaced by Manual below version 5

  // What a load should yield for the members that depend on the version; those present in all
  // versions are compared with the stored record directly.
  struct Case {
    int version;
    int temperatureUnit, channelSetup;
    double expiredHumidity;
    bool calibrated;
    std::size_t points;
    bool reportStored, environmentStored, relativeToWeight;
  };
  // Version 3, for instance, carries the humidity and the four points, so 0.5 and 4 come back. Its
  // stream has no temperature unit, which therefore stays at the default, and its stored Automatic
  // is still turned into Manual because that value is accepted from version 5 on.
  const Case cases[] = {
      {0, defaults.environment.temperatureUnit, Oxavent::Manual, 1.0, false, 0, false, false, false},
      {1, defaults.environment.temperatureUnit, Oxavent::Manual, 1.0, false, 0, false, false, false},
      {2, defaults.environment.temperatureUnit, Oxavent::Manual, 1.0, false, 0, true, false, false},
      {3, defaults.environment.temperatureUnit, Oxavent::Manual, 0.5, true, 4, true, false, false},
      {4, Oxavent::Kelvin, Oxavent::Manual, 0.5, true, 4, true, true, false},
      {5, Oxavent::Kelvin, Oxavent::Automatic, 0.5, true, 4, true, true, false},
      {6, Oxavent::Kelvin, Oxavent::Automatic, 0.5, true, 4, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    auto settings = NewSettings();
    settings->Record().settingsChanged = true;
    std::size_t remaining = 1;
    // Version 0 has to load like the others. The 7 shows that enabled is tested for non-zero, not
    // for 1.
    ASSERT_EQ(LoadFrom(settings.Get(), StreamOf(c.version, stored, 7), &remaining), S_OK);
    EXPECT_EQ(remaining, 0u);
    const OxaventSettingsRecord& r = settings->Record();
    EXPECT_TRUE(r.enabled);  // 7 reads as true
    EXPECT_EQ(r.averagingTime, stored.averagingTime);
    EXPECT_TRUE(r.subject == stored.subject);
    EXPECT_EQ(r.environment.pressure, stored.environment.pressure);
    EXPECT_EQ(r.environment.inspiredN2Fraction, stored.environment.inspiredN2Fraction);
    EXPECT_EQ(r.environment.temperatureUnit, c.temperatureUnit);
    EXPECT_EQ(r.environment.expiredHumidity, c.expiredHumidity);
    EXPECT_EQ(r.channels.channelSetup, c.channelSetup);
    EXPECT_EQ(r.channels.temperatureChannel, stored.channels.temperatureChannel);
    EXPECT_TRUE(r.calibration == stored.calibration);
    EXPECT_EQ(r.calibrated, c.calibrated);
    EXPECT_EQ(r.calibrationPoints.size(), c.points);
    const bool reportValue = !c.reportStored;  // stored false, default true
    EXPECT_EQ(r.reportOptions.subjectDetails, reportValue);
    EXPECT_EQ(r.reportOptions.calibration, reportValue);
    EXPECT_EQ(r.reportOptions.allViews, reportValue);
    // Separate from the other three options because it was added later: a version 3 stream stores
    // those as false but leaves this one true.
    EXPECT_EQ(r.reportOptions.environment, !c.environmentStored);
    EXPECT_EQ(r.relativeToWeight, c.relativeToWeight);
    // The text entered the format together with relativeToWeight, so one column of the table
    // serves both.
    EXPECT_EQ(r.text.IsEmpty(), !c.relativeToWeight);
    EXPECT_FALSE(r.settingsChanged);
  }
}

TEST(SettingsStream, NewerVersionsAreRefusedBeforeAnythingIsRead) {
  // The last two are negative as int and would pass a signed "greater than 6" test; expecting a
  // refusal means that the version is compared unsigned. StreamOf gives them its shortest layout,
  // which does not matter as nothing behind the version is read.
  for (std::uint32_t version : {7u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(version);
    auto settings = NewSettings();
    // Raised so that a refusal which cleared the flag would be noticed.
    settings->Record().settingsChanged = true;
    const Bytes bytes = StreamOf(int(version), Touched());
    std::size_t remaining = 0;
    EXPECT_EQ(LoadFrom(settings.Get(), bytes, &remaining), WYK_E_OLDDLL);
    EXPECT_EQ(WYK_E_OLDDLL, HRESULT(0xA0048205u));
    EXPECT_EQ(remaining, bytes.size() - 5);  // only the version's tag and 4 bytes
    OxaventSettingsRecord expected;
    expected.settingsChanged = true;
    ExpectIdentical(settings->Record(), expected);
  }
}

// Cut anywhere, the stream fails at the cut: the record stays as it was
// before loading, flags included, and the stream's failure is returned.
TEST(SettingsStream, TruncatedStreamLeavesTheRecordAsItWas) {
  auto source = NewSettings();
  source->Record() = Touched();
  const Bytes full = Saved(source.Get());
  OxaventSettingsRecord before;
  before.settingsChanged = true;
  before.recalculationNeeded = true;
  // Runs from an empty stream to one that lacks just the final end mark. Even that last cut must
  // leave the record alone, so Load may change it only after reading everything.
  for (std::size_t size = 0; size < full.size(); ++size) {
    SCOPED_TRACE(size);
    auto settings = NewSettings();
    settings->Record() = before;
    EXPECT_EQ(LoadFrom(settings.Get(), Bytes(full.begin(), full.begin() + std::ptrdiff_t(size))),
              host::kStreamPastEnd);
    ExpectIdentical(settings->Record(), before);
  }
}

TEST(SettingsStream, CorruptStreamLeavesTheRecordAsItWas) {
  const OxaventSettingsRecord stored = Touched();
  const Bytes good = StreamOf(6, stored);
  // The tag of each item in turn becomes another type.
  std::vector<std::size_t> tags;
  {
    // Walk the items by their tags to find where each one starts.
    std::size_t at = 0;
    // Relies on a well-formed stream: a tag not listed below would not advance the position, and
    // the loop would never end.
    while (at < good.size()) {
      tags.push_back(at);
      switch (host::StreamTag(good[at])) {
        case host::StreamTag::Short: at += 3; break;
        case host::StreamTag::Int: at += 5; break;
        case host::StreamTag::Float: at += 5; break;
        case host::StreamTag::Double: at += 9; break;
        case host::StreamTag::String: {
          std::uint32_t n = 0;
          // The length is stored low byte first, so the loop starts at the highest byte. A length
          // of 3 is stored as 3, 0, 0, 0.
          for (int k = 3; k >= 0; --k) n = (n << 8) | good[at + 1 + std::size_t(k)];
          // One tag byte, four length bytes and four bytes per character: "%O2" takes 5 + 12 = 17.
          at += 5 + 4 * std::size_t(n);
          break;
        }
        case host::StreamTag::EndGroup: at += 1; break;
      }
    }
    // Landing exactly on the end confirms the item sizes used in the walk.
    ASSERT_EQ(at, good.size());
  }
  // Keeps the loop below from passing on too few items. This stream has 74: the version, 67 stored
  // values and 6 end marks.
  ASSERT_GT(tags.size(), 60u);
  for (std::size_t k = 1; k < tags.size(); ++k) {  // the version read first is not a stored member
    SCOPED_TRACE(k);
    Bytes bad = good;
    // Float suits as the wrong tag because the format never writes one; the other branch merely
    // ensures that the tag really changes. End marks are damaged in this way as well.
    bad[tags[k]] = bad[tags[k]] == BYTE(host::StreamTag::Float) ? BYTE(host::StreamTag::Short)
                                                                : BYTE(host::StreamTag::Float);
    auto settings = NewSettings();
    EXPECT_EQ(LoadFrom(settings.Get(), bad), host::kStreamTypeMismatch);
    ExpectIdentical(settings->Record(), OxaventSettingsRecord());
  }

  // A version that is no int fails at once.
  Bytes badVersion = good;
  badVersion[0] = BYTE(host::StreamTag::Double);
  auto settings = NewSettings();
  EXPECT_EQ(LoadFrom(settings.Get(), badVersion), host::kStreamTypeMismatch);
  ExpectIdentical(settings->Record(), OxaventSettingsRecord());
}

// A count of 65535 with one point behind it: nothing is sized from the count,
// and the load fails when the second point is missing.
TEST(SettingsStream, CalibrationCountBeyondTheStreamFails) {
  OxaventSettingsRecord stored = Touched();
  stored.calibrationPoints.resize(1);
  Bytes bytes = StreamOf(6, stored);
  // The count is the short 4 + 4 + ... bytes before the point; find it by value.
  Bytes countItem = {BYTE(host::StreamTag::Short), 1, 0, BYTE(host::StreamTag::Int)};
  // Looks for a short of 1 followed by an int. The shorts for enabled and calibrated are 1 as
  // well, but a double follows the first and another short, the count, follows the second.
  auto it = std::search(bytes.begin(), bytes.end(), countItem.begin(), countItem.end());
  ASSERT_NE(it, bytes.end());
  it[1] = 0xFF;
  it[2] = 0xFF;  // 65535, read unsigned
  auto settings = NewSettings();
  EXPECT_EQ(LoadFrom(settings.Get(), bytes), host::kStreamTypeMismatch);  // an end of group where a gas is due
  ExpectIdentical(settings->Record(), OxaventSettingsRecord());
}

TEST(SettingsStream, FailedSaveIsReportedAndLeavesTheRecordChanged) {
  auto settings = NewSettings();
  settings->Record() = Touched();
  // An unlimited save gives the full length. It also clears settingsChanged, which is why each
  // round sets the flag again.
  const std::size_t full = Saved(settings.Get()).size();
  // A limit of 0 stops at the version. With 40, the first four items take 5 + 3 + 9 + 9 = 26 bytes
  // and the name no longer fits. With full - 1 only the closing mark is missing, so the flag may
  // be cleared only after the last write has succeeded.
  for (std::size_t limit : {std::size_t(0), std::size_t(40), full - 1}) {
    SCOPED_TRACE(limit);
    settings->Record().settingsChanged = true;
    auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create(limit));
    EXPECT_EQ(settings->Save(out.Get()), host::kStreamFull);
    EXPECT_TRUE(settings->Record().settingsChanged);
  }
}
