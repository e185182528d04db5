// The module's settings object as the host reads and writes its stream
// (version 6, laid out in module/OxaventPublic.h): so that a run's settings
// from the command line go into the host document before the module reads it.
#pragma once

#include <string>
#include <vector>

#include "host/oxhost/CommandLine.h"
#include "platform/host/IPersistObject.h"

namespace oxhost {

struct SettingsPoint {
  int gas = 0, channel = 0;
  std::wstring type;
  double mean = 0, sdev = 0, percentage = 0;
};

// Every item of a version-6 stream, in stream order.
struct ModuleSettings {
  bool enabled = false;
  double averagingTime = 0, recordingTime = 0;
  std::wstring name;
  int age = 0, weight = 0, height = 0, gender = 0;
  std::wstring idNumber, comments;
  int volumeType = 0, environmentReserved = 0;
  double pressure = 0, airTemperature = 0, humidity = 0, breathTemperature = 0, expiredHumidity = 0,
         inspiredO2Fraction = 0, inspiredCO2Fraction = 0, inspiredN2Fraction = 0;
  int temperatureUnit = 0;
  int channelSetup = 0, flowChannel = 0, o2Channel = 0, co2Channel = 0, temperatureChannel = -1;
  int firstGasFlushTime = 0, firstGasSampleTime = 0;
  double firstGasO2Percent = 0, firstGasCO2Percent = 0;
  int gasSwitchWaitTime = 0, secondGasFlushTime = 0, secondGasSampleTime = 0;
  double secondGasO2Percent = 0, secondGasCO2Percent = 0;
  bool calibrated = false;
  std::vector<SettingsPoint> points;
  bool subjectDetails = true, calibration = true, allViews = true, environment = true;
  bool relativeToWeight = false;
  std::wstring text;
};

// Reads a version-6 stream; the first failing read's result, or one for
// another version (E_UNEXPECTED).
HRESULT ReadModuleSettings(IPersistInStream* in, ModuleSettings& s);
// Writes version 6; the first failing write's result.
HRESULT WriteModuleSettings(IPersistOutStream* out, const ModuleSettings& s);
// The options given on the command line, over s.
void ApplySettingsOptions(const SettingsOptions& options, ModuleSettings& s);

}  // namespace oxhost
