/*
 * Pins down the settings record as a value: its defaults, what its comparison takes in, what
 * copying carries along, and which flags are raised when an edited copy is accepted.
 * AcceptEditedSettings assigns the edited record to the live one, marks settingsChanged if the two
 * differed, and recalculationNeeded if the difference touches a value the results depend on. Flags
 * that are already set stay set through this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/OxaventSettingsRecord.h"

using Oxavent::AcceptEditedSettings;
using Oxavent::OxaventSettingsRecord;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(SettingsRecord, DefaultsAreThoseOfANewRecording) {
  const OxaventSettingsRecord r;
  EXPECT_FALSE(r.enabled);
  EXPECT_EQ(r.recordingTime, 600);
  EXPECT_EQ(r.averagingTime, 10);
  EXPECT_EQ(r.environment.pressure, 760);
  EXPECT_EQ(r.environment.breathTemperature, 36.6);
  EXPECT_EQ(r.environment.expiredHumidity, 1.0);
  EXPECT_EQ(r.environment.inspiredN2Fraction, 0.7904);
  EXPECT_EQ(r.channels.flowChannel, 2);
  EXPECT_EQ(r.channels.o2Channel, 1);
  EXPECT_EQ(r.channels.co2Channel, 0);
  // -1 stands for no temperature channel; the breath temperature above then serves as a constant.
  EXPECT_EQ(r.channels.temperatureChannel, -1);
  EXPECT_EQ(r.calibration.secondGasO2Percent, 16.0);
  EXPECT_EQ(r.calibration.secondGasCO2Percent, 4.0);
  EXPECT_TRUE(r.reportOptions.subjectDetails && r.reportOptions.calibration && r.reportOptions.allViews &&
              r.reportOptions.environment);
  EXPECT_TRUE(r.calibrationPoints.empty());
  EXPECT_FALSE(r.settingsChanged || r.recalculationNeeded || r.calibrated);
}

// Each change is made to a copy of a default record; the table says whether the
// copy differs and which flags accepting it sets.
TEST(SettingsRecord, ComparisonAndChangeFlags) {
  struct Case {
    const char* name;
    std::function<void(OxaventSettingsRecord&)> change;
    bool differs, recalculate;
  };
  // The cases fall into three groups. Calibration state, calibration points and the flags are left
  // out of the comparison; recording time, texts, age, calibration settings and report options
  // differ without a recalculation; enabled, averaging, weight, environment and channel values ask
  // for one.
  const Case cases[] = {
      {"nothing", [](auto&) {}, false, false},
      {"calibrated", [](auto& r) { r.calibrated = true; }, false, false},
      {"calibration point", [](auto& r) { r.calibrationPoints.push_back({0, 1, L"%O2", 1.0, 0.1, 20.93}); }, false,
       false},
      {"flags", [](auto& r) { r.settingsChanged = r.recalculationNeeded = true; }, false, true},
      {"recording time", [](auto& r) { r.recordingTime = 300; }, true, false},
      {"subject name", [](auto& r) { r.subject.name = L"A"; }, true, false},
      {"subject age", [](auto& r) { r.subject.age = 40; }, true, false},
      {"subject comments", [](auto& r) { r.subject.comments = L"x"; }, true, false},
      {"calibration time", [](auto& r) { r.calibration.gasSwitchWaitTime = 20; }, true, false},
      {"report option", [](auto& r) { r.reportOptions.environment = false; }, true, false},
      {"text", [](auto& r) { r.text = L"note"; }, true, false},
      {"enabled", [](auto& r) { r.enabled = true; }, true, true},
      {"averaging time", [](auto& r) { r.averagingTime = 20; }, true, true},
      {"per kilogram", [](auto& r) { r.relativeToWeight = true; }, true, true},
      {"subject weight", [](auto& r) { r.subject.weight = 70; }, true, true},
      {"reserved environment value", [](auto& r) { r.environment.environmentReserved = 1; }, true, true},
      {"expired humidity", [](auto& r) { r.environment.expiredHumidity = 0.9; }, true, true},
      {"channel setup", [](auto& r) { r.channels.channelSetup = Oxavent::Manual; }, true, true},
      {"temperature channel", [](auto& r) { r.channels.temperatureChannel = 4; }, true, true},
      {"NaN pressure", [](auto& r) { r.environment.pressure = kNaN; }, true, true},
      {"NaN recording time", [](auto& r) { r.recordingTime = kNaN; }, true, false},
      {"NaN calibration gas", [](auto& r) { r.calibration.firstGasO2Percent = kNaN; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OxaventSettingsRecord live;
    OxaventSettingsRecord edited(live);
    c.change(edited);
    EXPECT_EQ(edited != live, c.differs);
    EXPECT_EQ(live != edited, c.differs);
    // In the flags case the records compare equal, yet live ends up flagged because the edited
    // record's own flag comes across with the assignment: false || true.
    const bool wasFlagged = edited.settingsChanged;
    AcceptEditedSettings(live, edited);
    EXPECT_EQ(live.settingsChanged, c.differs || wasFlagged);
    EXPECT_EQ(live.recalculationNeeded, c.recalculate);
    EXPECT_EQ(live.subject.name.GetLength(), edited.subject.name.GetLength());  // the copy was assigned
    // An accepted NaN is copied as well, but NaN never equals itself, so for that case the
    // equality has to be false.
    EXPECT_EQ(live.recordingTime == edited.recordingTime, !std::isnan(edited.recordingTime));
  }
}

TEST(SettingsRecord, NaNDiffersEvenFromAnIdenticalRecord) {
  OxaventSettingsRecord a;
  a.environment.humidity = kNaN;
  OxaventSettingsRecord b(a);
  // The comparison goes by value with no shortcut for identical objects, so under the
  // floating-point rules one NaN makes a record differ from itself.
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a != a);
}

TEST(SettingsRecord, AcceptingKeepsFlagsAlreadySet) {
  OxaventSettingsRecord live;
  live.settingsChanged = live.recalculationNeeded = true;
  // The copy carries both flags too, and nothing else is edited, so acceptance finds no difference
  // and must not clear them.
  OxaventSettingsRecord edited(live);
  AcceptEditedSettings(live, edited);
  EXPECT_TRUE(live.settingsChanged);
  EXPECT_TRUE(live.recalculationNeeded);
}

TEST(SettingsRecord, AssignmentCopiesEverythingAndSelfAssignmentKeepsTexts) {
  OxaventSettingsRecord a;
  a.text = L"kept";
  a.subject.idNumber = L"ID-7";
  a.calibrationPoints.push_back({1, 2, L"%CO2", 0.5, 0.01, 4.0});
  a.calibrated = true;
  a.settingsChanged = true;
  OxaventSettingsRecord b;
  b = a;
  // Equality alone would not prove a full copy, since points, calibrated and the flags are outside
  // the comparison; they are checked one by one below.
  EXPECT_FALSE(a != b);
  ASSERT_EQ(b.calibrationPoints.size(), 1u);
  EXPECT_STREQ(b.calibrationPoints[0].type.CStr(), L"%CO2");
  EXPECT_TRUE(b.calibrated);
  EXPECT_TRUE(b.settingsChanged);

  // An unchanged address after the self-assignment shows that the text buffer was neither freed
  // nor replaced.
  const wchar_t* chars = a.text.CStr();
  OxaventSettingsRecord& self = a;
  a = self;
  EXPECT_EQ(a.text.CStr(), chars);
  EXPECT_STREQ(a.subject.idNumber.CStr(), L"ID-7");
  EXPECT_EQ(a.calibrationPoints.size(), 1u);
}

TEST(SettingsRecord, TextsCompareByLengthAndCharacters) {
  OxaventSettingsRecord a, b;
  // Ann is a prefix of Anna, so only the length of 3 against 4 tells them apart; Anm has the same
  // length and differs in its last character.
  a.subject.name = L"Ann";
  b.subject.name = L"Anna";
  EXPECT_TRUE(a != b);
  b.subject.name = L"Ann";
  EXPECT_FALSE(a != b);
  b.subject.name = L"Anm";
  EXPECT_TRUE(a != b);
}
