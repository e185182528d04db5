// The module's settings stream (format version 6) as the host reads and
// writes it: an external interface of the module, through which the host
// program hands a run's settings to the module before its document reads
// them. The host takes the module's current settings (or its defaults) as a
// stream the module saved, changes what the command line gives and writes
// the stream back for the module to load.
#pragma once

#include <string>
#include <vector>

#include "host/oxhost/CommandLine.h"
#include "platform/host/IPersistObject.h"

namespace oxhost {

inline constexpr int kSettingsStreamVersion = 6;

struct StoredCalibrationPoint {
  int gas = 0, channel = 0;
  std::wstring type;
  double mean = 0, sdev = 0, percentage = 0;
};

// Every item of a version-6 stream, in stream order.
struct StoredSettings {
  bool enabled = false;
  double averagingTime = 0, recordingTime = 0;
  std::wstring name;
  int age = 0, weight = 0, height = 0, gender = 0;
  std::wstring idNumber, comments;
  int volumeType = 0, environmentReserved = 0;
  double pressure = 0, airTemperature = 0, humidity = 0, breathTemperature = 0, expiredHumidity = 0,
         inspiredO2Fraction = 0, inspiredCO2Fraction = 0, inspiredN2Fraction = 0;
  int temperatureUnit = 0;
  int channelSetup = 0, flowChannel = 0, o2Channel = 0, co2Channel = 0, temperatureChannel = 0;
  int firstGasFlushTime = 0, firstGasSampleTime = 0;
  double firstGasO2Percent = 0, firstGasCO2Percent = 0;
  int gasSwitchWaitTime = 0, secondGasFlushTime = 0, secondGasSampleTime = 0;
  double secondGasO2Percent = 0, secondGasCO2Percent = 0;
  bool calibrated = false;
  std::vector<StoredCalibrationPoint> points;
  bool reportSubjectDetails = false, reportCalibration = false, reportAllViews = false, reportEnvironment = false;
  bool relativeToWeight = false;
  std::wstring text;
};

// Reads a version-6 stream. The first failing read's result is returned and
// *settings is left as it was; another version gives E_INVALIDARG (the host
// reads only what the module saves, which is always the current version).
HRESULT ReadSettingsStream(IPersistInStream* stream, StoredSettings* settings);
// Writes the settings as a version-6 stream; the first failing write's result.
HRESULT WriteSettingsStream(IPersistOutStream* stream, const StoredSettings& settings);

// The command line's settings over the stored ones.
void ApplySettingsOptions(const SettingsOptions& options, StoredSettings& settings);

}  // namespace oxhost
