// Makes the example recordings that ship in host/examples/.
//
// example.oxr: a subject at rest, then exercising, breathing through a
// one-way valve into a mixing chamber. Channels: expired flow in "L/s"
// (negative while breathing out, near 0 while breathing in), the chamber's
// "%O2" and "%CO2", and the gas temperature in "°C".
//
// calibration.oxr (--calibration): the same test read from gas analysers
// that give volts, then a second block of two known gases flowing through
// the analysers one after the other, for the two-gas calibration.
//
// The output depends on nothing but this file: the noise comes from a fixed
// integer generator and every value from the four basic operations and
// rounding, so it is the same to the byte on every machine.
//
//   make_example OUTPUT
//   make_example --calibration OUTPUT
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "host/services/RecordingFile.h"

namespace {

constexpr double kInterval = 0.05;   // seconds: 20 samples per second
constexpr double kRestTime = 150;    // seconds at rest
constexpr double kWorkTime = 150;    // seconds of exercise after the rest
constexpr double kRampTime = 60;     // seconds over which the body moves to the exercise level
constexpr double kGasDelay = 10;     // seconds the chamber's gases lag behind the breathing

// splitmix64: a fixed sequence from a fixed seed.
class Noise {
 public:
  // Uniform in [-1, 1).
  double Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) / 4503599627370496.0 - 1.0;  // 2^52
  }

 private:
  std::uint64_t state_ = 20260101;
};

// 0 at rest, rising smoothly to 1 over the ramp after the rest.
double Intensity(double t) {
  const double x = (t - kRestTime) / kRampTime;
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return x * x * (3 - 2 * x);
}

double Mix(double rest, double work, double s) { return rest + (work - rest) * s; }

float Rounded(double value, double scale) { return float(std::round(value * scale) / scale); }

host::RecordingFile MakeExample() {
  host::RecordingFile f;
  f.channels = {{L"Flow", L"L/s"}, {L"O2", L"%O2"}, {L"CO2", L"%CO2"}, {L"Temperature", L"\u00B0C"}};
  host::RecordingFileBlock block;
  block.sampleInterval = kInterval;
  block.samples.resize(4);

  Noise noise;
  const int samples = int(std::round((kRestTime + kWorkTime) / kInterval));
  double breathStart = 0, breathLength = 0, breathOut = 0, peakFlow = 0;
  for (int i = 0; i < samples; ++i) {
    const double t = i * kInterval;
    if (t >= breathStart + breathLength) {
      // A new breath: its length and volume vary a little from breath to breath.
      breathStart += breathLength;
      const double s = Intensity(breathStart);
      breathLength = Mix(5.0, 2.4, s) * (1 + 0.06 * noise.Next());  // seconds
      const double volume = Mix(0.6, 2.0, s) * (1 + 0.10 * noise.Next());  // litres
      breathOut = 0.55 * breathLength;  // breathing out takes the larger part
      peakFlow = 1.5 * volume / breathOut;  // the mean of 4u(1-u) is 2/3
    }
    const double u = (t - breathStart) / breathOut;
    double flow = u < 1 ? -peakFlow * 4 * u * (1 - u) : 0;
    flow += 0.004 * noise.Next();

    const double g = Intensity(t - kGasDelay);
    const double ripple = u < 1 ? 4 * u * (1 - u) : 0;  // the chamber stirs a little with each breath
    const double o2 = Mix(16.9, 16.1, g) - 0.04 * ripple + 0.015 * noise.Next();
    const double co2 = Mix(3.5, 4.6, g) + 0.04 * ripple + 0.015 * noise.Next();
    const double temperature = Mix(27.0, 29.5, Intensity(t - 3 * kGasDelay)) + 0.03 * noise.Next();

    block.samples[0].push_back(Rounded(flow, 1e4));
    block.samples[1].push_back(Rounded(o2, 1e3));
    block.samples[2].push_back(Rounded(co2, 1e3));
    block.samples[3].push_back(Rounded(temperature, 1e2));
  }
  f.blocks.push_back(std::move(block));
  f.comments = {{0, 0, -1, L"Rest"}, {0, int(std::round(kRestTime / kInterval)), -1, L"Exercise"}};
  return f;
}

// The analysers: volts = (percent - offset) / slope, so that the lines the
// calibration finds are percent = slope x volts + offset.
constexpr double kO2Slope = 10, kO2Offset = -0.5;
constexpr double kCO2Slope = 5, kCO2Offset = -0.1;
// The two gases, in percent: room air, then a mixture near expired gas.
constexpr double kGas1O2 = 20.93, kGas1CO2 = 0.03;
constexpr double kGas2O2 = 16.0, kGas2CO2 = 4.0;
constexpr double kGasTime = 60;      // seconds of the gas block
constexpr double kGasSwitch = 25;    // seconds: the second gas reaches the analysers
constexpr double kAnalyserLag = 1.5;  // seconds: the analysers' time constant
constexpr double kAnalyserNoise = 0.002;  // volts

double Volts(double percent, double slope, double offset) { return (percent - offset) / slope; }

host::RecordingFile MakeCalibrationExample() {
  host::RecordingFile f = MakeExample();
  f.channels[1].units = L"V";
  f.channels[2].units = L"V";
  host::RecordingFileBlock& test = f.blocks[0];
  for (float& v : test.samples[1]) v = Rounded(Volts(v, kO2Slope, kO2Offset), 1e5);
  for (float& v : test.samples[2]) v = Rounded(Volts(v, kCO2Slope, kCO2Offset), 1e5);

  host::RecordingFileBlock gases;
  gases.sampleInterval = kInterval;
  gases.samples.resize(4);
  Noise noise;
  const int samples = int(std::round(kGasTime / kInterval));
  for (int i = 0; i < samples; ++i) {
    const double t = i * kInterval;
    // The analysers follow the switch with a first-order lag (e^-x by its series).
    double reached = 0;
    if (t >= kGasSwitch) {
      const double x = (t - kGasSwitch) / kAnalyserLag;
      double term = 1, sum = 1;
      for (int k = 1; k < 80 && x < 30; ++k) sum += (term *= x / k);
      reached = x < 30 ? 1 - 1 / sum : 1;
    }
    const double o2 = kGas1O2 + (kGas2O2 - kGas1O2) * reached;
    const double co2 = kGas1CO2 + (kGas2CO2 - kGas1CO2) * reached;
    gases.samples[0].push_back(Rounded(0.004 * noise.Next(), 1e4));
    gases.samples[1].push_back(Rounded(Volts(o2, kO2Slope, kO2Offset) + kAnalyserNoise * noise.Next(), 1e5));
    gases.samples[2].push_back(Rounded(Volts(co2, kCO2Slope, kCO2Offset) + kAnalyserNoise * noise.Next(), 1e5));
    gases.samples[3].push_back(Rounded(25.0 + 0.03 * noise.Next(), 1e2));
  }
  f.blocks.push_back(std::move(gases));
  f.comments.push_back({1, 0, -1, L"Room air"});
  f.comments.push_back({1, int(std::round(kGasSwitch / kInterval)), -1, L"Second gas"});
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const bool calibration = argc == 3 && std::string(argv[1]) == "--calibration";
  if (argc != 2 && !calibration) {
    std::fprintf(stderr,
                 "usage: make_example OUTPUT\n       make_example --calibration OUTPUT\n"
                 "Writes the example recording file (or the calibration example) to OUTPUT.\n");
    return 2;
  }
  try {
    host::WriteRecordingFile(argv[argc - 1], calibration ? MakeCalibrationExample() : MakeExample());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_example: %s\n", e.what());
    return 1;
  }
  return 0;
}
