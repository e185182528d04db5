// The host program's command line: the command, the recording, and what the
// options ask for. Parsing checks the form of every value; what depends on
// the recording (the selection's range, the channel numbers) is checked when
// the recording is open.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/oxhost/WindowOptions.h"

namespace oxhost {

enum class Command { Help, Analyse, Sample, Calibrate };

// Calculation settings given for the run; unset members keep what the host
// document (or the module's defaults) holds.
struct SettingsOptions {
  std::optional<bool> enabled;
  std::optional<double> averagingTime;  // seconds
  std::optional<int> volumeType;        // 0 expired, 1 inspired
  std::optional<double> pressure;       // mmHg
  std::optional<int> temperatureUnit;   // 0 Celsius, 1 Fahrenheit, 2 Kelvin
  std::optional<double> airTemperature;
  std::optional<double> breathTemperature;
  std::optional<double> humidity;  // fractions
  std::optional<double> expiredHumidity;
  std::optional<double> inspiredO2Fraction;
  std::optional<double> inspiredCO2Fraction;
  std::optional<double> inspiredN2Fraction;
  std::optional<int> weight;  // kilograms
  std::optional<bool> relativeToWeight;
  std::optional<int> channelSetup;  // 0 automatic, 1 manual
  // Host channel indices from 0 (the command line counts from 1); -1 for no
  // temperature channel.
  std::optional<int> flowChannel;
  std::optional<int> o2Channel;
  std::optional<int> co2Channel;
  std::optional<int> temperatureChannel;
  // The two-gas calibration: whole seconds and gas concentrations in percent.
  std::optional<int> firstGasFlushTime, firstGasSampleTime, gasSwitchWaitTime, secondGasFlushTime,
      secondGasSampleTime;
  std::optional<double> firstGasO2Percent, firstGasCO2Percent, secondGasO2Percent, secondGasCO2Percent;

  bool Any() const;
};

// The part of the recording a run covers. Unset ends are the block's ends.
struct SelectionOptions {
  std::optional<int> block;  // from 0; unset: the last block
  bool inSamples = false;    // from/to are sample offsets, else seconds
  std::optional<double> from;
  std::optional<double> to;
};

struct Options {
  Command command = Command::Help;
  std::string recording;
  std::string module;  // empty: the default library beside the program
  std::string openDocument;
  std::string saveDocument;
  std::string csv;
  std::string report;  // --report: the printed report's PDF
  std::string writeRecording;  // calibrate: the recording with its comments and conversions
  SelectionOptions selection;
  int chunk = 100;  // samples per chunk while sampling
  SettingsOptions settings;
  WindowOptions windows;
  // The settings options go through the module's settings dialog; with a
  // folder, each page is written there as a picture.
  bool dialog = false;
  std::string dialogPictures;
};

// A command line that cannot be run; what() says why, naming the option.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// args without the program's name. Throws UsageError.
Options ParseCommandLine(const std::vector<std::string>& args);

// The usage text, ending in a line feed.
const char* UsageText();

}  // namespace oxhost
