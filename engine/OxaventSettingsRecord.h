// The module's configuration: everything the calculation, the channel checks,
// the calibration and the report need. One live record sits inside the settings
// object; the settings dialog edits a copy.
#pragma once

#include <vector>

#include "foundation/WYKString.h"

namespace Oxavent {

enum VolumeType : int { Expired = 0, Inspired = 1 };
enum TemperatureUnit : int { Celsius = 0, Fahrenheit = 1, Kelvin = 2 };
enum ChannelSetup : int { Automatic = 0, Manual = 1, Ambrel8M = 2 };

struct SubjectDetails {
  WYK::String name;
  int age = 0;     // years
  int weight = 0;  // kilograms; divisor of the per-kilogram values and of MET
  int height = 0;  // centimetres
  int gender = 0;  // 0 unspecified, 1 female, 2 male
  WYK::String idNumber;
  WYK::String comments;

  bool operator==(const SubjectDetails& o) const;
};

struct EnvironmentSettings {
  int volumeType = Expired;  // which gas the flow channel measures
  int environmentReserved = 0;
  int temperatureUnit = Celsius;  // unit of airTemperature and breathTemperature
  double pressure = 760;          // mmHg
  double airTemperature = 25;
  double humidity = 0;  // relative humidity of the inspired air, fraction
  double breathTemperature = 36.6;
  double expiredHumidity = 1.0;  // fraction
  double inspiredO2Fraction = 0.2093;
  double inspiredCO2Fraction = 0.0003;
  double inspiredN2Fraction = 0.7904;

  // Member-wise; a NaN on either side counts as different.
  bool operator==(const EnvironmentSettings& o) const;
};

// Host channel indices, 0-based; -1 in temperatureChannel: no temperature channel.
struct ChannelSettings {
  int channelSetup = Automatic;
  int flowChannel = 2;
  int o2Channel = 1;
  int co2Channel = 0;
  int temperatureChannel = -1;

  bool operator==(const ChannelSettings& o) const;
};

// Times in seconds, concentrations in percent.
struct CalibrationSettings {
  int firstGasFlushTime = 10;
  int firstGasSampleTime = 10;
  double firstGasO2Percent = 20.93;
  double firstGasCO2Percent = 0.03;
  int gasSwitchWaitTime = 10;
  int secondGasFlushTime = 10;
  int secondGasSampleTime = 10;
  double secondGasO2Percent = 16.0;
  double secondGasCO2Percent = 4.0;

  bool operator==(const CalibrationSettings& o) const;
};

struct CalibrationPoint {
  int gas = 0;      // 0 first gas, 1 second gas
  int channel = 0;  // host channel index
  WYK::String type;  // "%O2" or "%CO2"
  double mean = 0;        // mean raw signal over the sampling phase, volts
  double sdev = 0;        // its standard deviation, volts
  double percentage = 0;  // the concentration the mean stands for
};

struct ReportOptions {
  bool subjectDetails = true;
  bool calibration = true;
  bool allViews = true;
  bool environment = true;

  bool operator==(const ReportOptions& o) const;
};

class OxaventSettingsRecord {
 public:
  OxaventSettingsRecord() = default;
  OxaventSettingsRecord(const OxaventSettingsRecord& o);
  // Copies every member, the points, `calibrated` and both flags included.
  OxaventSettingsRecord& operator=(const OxaventSettingsRecord& o);

  // True at the first compared member that differs; the calibration points,
  // `calibrated` and the two flags are not compared.
  bool operator!=(const OxaventSettingsRecord& o) const;

  bool enabled = false;           // the module computes nothing while off
  bool relativeToWeight = false;  // VO2 and VCO2 per kilogram of subject weight
  double recordingTime = 600;     // seconds
  double averagingTime = 10;      // length of one averaging window, seconds
  WYK::String text;
  SubjectDetails subject;
  EnvironmentSettings environment;
  ChannelSettings channels;
  CalibrationSettings calibration;
  std::vector<CalibrationPoint> calibrationPoints;
  bool calibrated = false;
  ReportOptions reportOptions;
  // Set on OK of the settings dialog; cleared when the settings are saved or loaded.
  bool settingsChanged = false;
  // Set on OK when a value entering the calculation changed; cleared by the
  // offline calculation and on load.
  bool recalculationNeeded = false;
};

// On OK of the settings dialog: sets settingsChanged in the edited copy when
// anything compared differs from the live record, recalculationNeeded when a
// value that enters the calculation differs (enabled, averaging time, per-kilogram
// mode, subject weight, the environment, the channels), then assigns the copy,
// flags included, to the live record. Neither flag is cleared here.
void AcceptEditedSettings(OxaventSettingsRecord& live, OxaventSettingsRecord& edited);

}  // namespace Oxavent
