/*
 * Compares and copies the settings record and carries an edited copy back into the live one. The
 * group comparisons feed the record's operator!=, which AcceptEditedSettings uses to raise the
 * changed flag; a narrower test then raises the recalculation flag, and the closing assignment
 * brings both into the live record. A member added to the record has to be entered by hand in the
 * assignment, and in the comparison if an edit to it should count as a change.
 */
#include "engine/OxaventSettingsRecord.h"

#include <algorithm>

namespace Oxavent {

namespace {

// By length, then character by character.
bool SameText(const WYK::String& a, const WYK::String& b) {
  const int n = a.GetLength();
  // The lengths are compared first because std::equal reads n characters from both sides; a
  // shorter b would otherwise be read past its end.
  return n == b.GetLength() && std::equal(a.CStr(), a.CStr() + n, b.CStr());
}

}  // namespace

bool SubjectDetails::operator==(const SubjectDetails& o) const {
  return SameText(name, o.name) && age == o.age && weight == o.weight && height == o.height && gender == o.gender &&
         SameText(idNumber, o.idNumber) && SameText(comments, o.comments);
}

bool EnvironmentSettings::operator==(const EnvironmentSettings& o) const {
  return volumeType == o.volumeType && environmentReserved == o.environmentReserved &&
         temperatureUnit == o.temperatureUnit && pressure == o.pressure && airTemperature == o.airTemperature &&
         humidity == o.humidity && breathTemperature == o.breathTemperature &&
         expiredHumidity == o.expiredHumidity && inspiredO2Fraction == o.inspiredO2Fraction &&
         inspiredCO2Fraction == o.inspiredCO2Fraction && inspiredN2Fraction == o.inspiredN2Fraction;
}

bool ChannelSettings::operator==(const ChannelSettings& o) const {
  return channelSetup == o.channelSetup && flowChannel == o.flowChannel && o2Channel == o.o2Channel &&
         co2Channel == o.co2Channel && temperatureChannel == o.temperatureChannel;
}

bool CalibrationSettings::operator==(const CalibrationSettings& o) const {
  return firstGasFlushTime == o.firstGasFlushTime && firstGasSampleTime == o.firstGasSampleTime &&
         firstGasO2Percent == o.firstGasO2Percent && firstGasCO2Percent == o.firstGasCO2Percent &&
         gasSwitchWaitTime == o.gasSwitchWaitTime && secondGasFlushTime == o.secondGasFlushTime &&
         secondGasSampleTime == o.secondGasSampleTime && secondGasO2Percent == o.secondGasO2Percent &&
         secondGasCO2Percent == o.secondGasCO2Percent;
}

bool ReportOptions::operator==(const ReportOptions& o) const {
  return subjectDetails == o.subjectDetails && calibration == o.calibration && allViews == o.allViews &&
         environment == o.environment;
}

// The members take their defaults first and are then overwritten, so copying has a single member
// list to maintain.
OxaventSettingsRecord::OxaventSettingsRecord(const OxaventSettingsRecord& o) { *this = o; }

OxaventSettingsRecord& OxaventSettingsRecord::operator=(const OxaventSettingsRecord& o) {
  if (this == &o) return *this;
  enabled = o.enabled;
  relativeToWeight = o.relativeToWeight;
  recordingTime = o.recordingTime;
  averagingTime = o.averagingTime;
  text = o.text;
  subject = o.subject;
  environment = o.environment;
  channels = o.channels;
  calibration = o.calibration;
  calibrationPoints = o.calibrationPoints;
  calibrated = o.calibrated;
  reportOptions = o.reportOptions;
  // AcceptEditedSettings relies on the flags travelling with the values.
  settingsChanged = o.settingsChanged;
  recalculationNeeded = o.recalculationNeeded;
  return *this;
}

// Doubles compare with ==, so an unordered pair (a NaN) counts as different.
bool OxaventSettingsRecord::operator!=(const OxaventSettingsRecord& o) const {
  return !(enabled == o.enabled && relativeToWeight == o.relativeToWeight && recordingTime == o.recordingTime &&
           averagingTime == o.averagingTime && subject == o.subject && environment == o.environment &&
           channels == o.channels && calibration == o.calibration && reportOptions == o.reportOptions &&
           SameText(text, o.text));
}

// The flags are raised in the edited copy because the assignment at the end overwrites the live
// record whole. Changing averagingTime from 10 to 20 raises both flags; changing only
// recordingTime from 600 to 300 raises settingsChanged alone.
void AcceptEditedSettings(OxaventSettingsRecord& live, OxaventSettingsRecord& edited) {
  if (live != edited) edited.settingsChanged = true;
  // Of the subject details only the weight is tested, so an edited name or age asks for no
  // recalculation.
  if (live.enabled != edited.enabled || !(live.averagingTime == edited.averagingTime) ||
      live.relativeToWeight != edited.relativeToWeight || live.subject.weight != edited.subject.weight ||
      !(live.environment == edited.environment) || !(live.channels == edited.channels))
    edited.recalculationNeeded = true;
  live = edited;
}

}  // namespace Oxavent
