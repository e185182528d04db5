/*
 * Turns streams of flow, O2, CO2 and temperature samples into averaged rows of a result table.
 * Reset sizes four parallel windows and attaches the enumerators; Process then drains the buffers
 * through Consume into the windows, and AppendRow reduces each full window to means, passes them
 * through the formula object and appends a row. Windows, counts and running time live in the
 * object, so a window left partly filled by one Process call is continued by the next.
 */
#include "engine/COxaventProcessor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/GasFormulas.h"
#include "engine/PersistSettings.h"

namespace Oxavent {

namespace {

// These values index the windows in Reset and the buffers in ConsumeWith, so the order of the
// buffers.Add calls must match them.
enum Channel : unsigned { kFlow = 0, kO2 = 1, kCO2 = 2, kTemperature = 3 };

// ceil(averagingTime / sampleInterval) when both are positive and finite and
// the quotient lies in [1, INT_MAX].
bool WindowLengthOf(double averagingTime, double sampleInterval, int* length) {
  if (!std::isfinite(averagingTime) || !std::isfinite(sampleInterval)) return false;
  if (!(averagingTime > 0.0) || !(sampleInterval > 0.0)) return false;
  // Rounding up makes the window cover at least the averaging time: 10 s at 0.3 s gives 33.3, so
  // 34 samples. The quotient of two finite values can still overflow to infinity, hence the range
  // test before the conversion to int.
  const double samples = std::ceil(averagingTime / sampleInterval);
  if (!(samples >= 1.0 && samples <= double(INT_MAX))) return false;
  *length = int(samples);
  return true;
}

}  // namespace

bool COxaventProcessor::SetSettings(IOxaventSettings* newSettings, int unit) {
  PersistSettings* object = PersistSettings::FromInterface(newSettings);
  // The formula object first, so that a failure leaves the old pair in place.
  if (object) {
    if (object->Record().environment.volumeType == Expired)
      calcs = new CExpiredCalcs;
    else
      calcs = new CInspiredCalcs;
  }
  settings = newSettings;
  // The pointer stays valid through the reference held in settings. Process reads the record
  // afresh, but the formula object is chosen only here, so a changed volume type needs another
  // SetSettings.
  record = object ? &object->Record() : nullptr;
  temperatureUnit = unit;
  return object != nullptr;
}

bool COxaventProcessor::SetTable(ITabulatedData* newTable) {
  if (!newTable) return false;
  table = newTable;
  int columns = 0;
  int longest = 0;
  int shortest = 0;
  newTable->GetColumnCount(&columns);
  newTable->GetLongestColumn(&longest);
  newTable->GetShortestColumn(&shortest);
  return columns >= kRowColumns && longest == shortest;
}

bool COxaventProcessor::Reset(double start, double dt, double avg, IEnumFloatEx* flow, IEnumFloatEx* o2,
                              IEnumFloatEx* co2, IEnumFloatEx* temperature) {
  int length = 0;
  bool usable = WindowLengthOf(avg, dt, &length);
  WindowArray windows[4];
  if (usable) {
    // All or nothing: one failed allocation drops all four windows and sets the length to 0.
    for (WindowArray& w : windows) {
      w.reset(static_cast<float*>(std::calloc(std::size_t(length), sizeof(float))));
      usable = usable && w;
    }
  }
  if (!usable) {
    length = 0;
    for (WindowArray& w : windows) w.reset();
  }
  windowLength = length;
  windowCount = 0;
  timedCount = 0;
  flowWindow = std::move(windows[kFlow]);
  o2Window = std::move(windows[kO2]);
  co2Window = std::move(windows[kCO2]);
  temperatureWindow = std::move(windows[kTemperature]);

  sampleInterval = dt;
  averagingTime = avg;
  startTime = time = start;

  buffers.Empty();
  useTemperatureChannel = false;
  if (!usable || !flow || !o2 || !co2) return false;
  buffers.Add(flow);
  buffers.Add(o2);
  buffers.Add(co2);
  // Temperature goes last, so the first three buffer indexes hold with or without it; index 3 may
  // be read only while useTemperatureChannel is set.
  if (record && record->channels.temperatureChannel != -1 && temperature) {
    buffers.Add(temperature);
    useTemperatureChannel = true;
  }
  return true;
}

bool COxaventProcessor::Process() {
  if (!record || !table) return false;
  const EnvironmentSettings& env = record->environment;
  const float constantTemperature =
      float(env.volumeType == Inspired ? env.airTemperature : env.breathTemperature);
  int columns = 0;
  table->GetColumnCount(&columns);
  if (columns < kRowColumns) return false;

  table->SuspendNotifications();
  for (;;) {
    // Fill is asked for more only once every held sample has been consumed.
    if (buffers.Consumed() >= buffers.Held() && !buffers.Fill()) break;
    Consume(buffers.Consumed(), buffers.Held(), constantTemperature);
    buffers.SetConsumed(buffers.Held());
  }
  CatchUpTime();
  table->ResumeNotifications();
  table->SendPendingNotifications();
  return true;
}

void COxaventProcessor::EndRun() {
  buffers.Empty();
  table.Release();
}

void COxaventProcessor::Consume(int from, int to, float constantTemperature) {
  // A window length of 0 must stop here: in ConsumeWith the step would be 0 and the loop would
  // append rows without end.
  if (windowLength < 1 || from >= to) return;
  const int volumeType = record->environment.volumeType;
  switch (volumeType) {
    // The flow of the other direction counts as none.
    case Inspired:
      // A sample of the wrong sign becomes 0 but keeps its place in the window, so the mean flow
      // is still taken over the whole averaging time.
      return ConsumeWith(from, to, constantTemperature, [](float f) { return f < 0.0f ? 0.0f : f; });
    case Expired:
      return ConsumeWith(from, to, constantTemperature, [](float f) { return f > 0.0f ? 0.0f : f; });
    default:
      return ConsumeWith(from, to, constantTemperature, [](float f) { return f; });
  }
}

template <class FlowRule>
void COxaventProcessor::ConsumeWith(int from, int to, float constantTemperature, FlowRule flowRule) {
  const float* flow = buffers.Samples(kFlow);
  const float* o2 = buffers.Samples(kO2);
  const float* co2 = buffers.Samples(kCO2);
  const float* temperature = useTemperatureChannel ? buffers.Samples(kTemperature) : nullptr;

  for (int i = from; i < to;) {
    // Takes no more than the window has room for. With a length of 100, 90 stored and 64 arriving,
    // 10 samples close the row and the other 54 start the next window.
    const int n = std::min(to - i, windowLength - windowCount);
    float* flowOut = flowWindow.get() + windowCount;
    float* o2Out = o2Window.get() + windowCount;
    float* co2Out = co2Window.get() + windowCount;
    float* temperatureOut = temperatureWindow.get() + windowCount;
    for (int j = 0; j < n; ++j) flowOut[j] = flowRule(flow[i + j]);
    std::copy_n(o2 + i, n, o2Out);
    std::copy_n(co2 + i, n, co2Out);
    if (temperature)
      std::copy_n(temperature + i, n, temperatureOut);
    else
      std::fill_n(temperatureOut, n, constantTemperature);

    windowCount += n;
    i += n;
    if (windowCount >= windowLength) {
      windowCount = 0;
      AppendRow();
    }
  }
}

void COxaventProcessor::CatchUpTime() {
  const double dt = sampleInterval;
  double t = time;
  // Adds interval by interval, as AppendRow does, so the time comes out the same however the
  // samples were split into blocks.
  for (int j = timedCount; j < windowCount; ++j) t += dt;
  time = t;
  timedCount = windowCount;
}

void COxaventProcessor::AppendRow() {
  // Single-precision sums, each in index order.
  const float* flow = flowWindow.get();
  const float* o2 = o2Window.get();
  const float* co2 = co2Window.get();
  const float* temperature = temperatureWindow.get();
  float flowSum = 0.0f;
  float o2Sum = 0.0f;
  float co2Sum = 0.0f;
  float temperatureSum = 0.0f;
  // The running time goes on in the same pass, one interval per sample not yet
  // counted.
  const double dt = sampleInterval;
  double t = time;
  int j = 0;
  // These samples are already in the running time, so they are only summed. With 30 of 100 timed,
  // the second loop adds the remaining 70 intervals, and the row carries the time of the window's
  // end.
  for (; j < timedCount; ++j) {
    flowSum += flow[j];
    o2Sum += o2[j];
    co2Sum += co2[j];
    temperatureSum += temperature[j];
  }
  for (; j < windowLength; ++j) {
    flowSum += flow[j];
    o2Sum += o2[j];
    co2Sum += co2[j];
    temperatureSum += temperature[j];
    t += dt;
  }
  time = t;
  timedCount = 0;
  const float length = float(windowLength);
  const double meanFlow = flowSum / length;
  const double meanO2 = o2Sum / length;
  const double meanCO2 = co2Sum / length;
  const double meanTemperature = temperatureSum / length;

  const EnvironmentSettings& env = record->environment;
  const double volume = meanFlow * 60.0;  // per minute
  const double fo2 = meanO2 / 100.0;
  const double fco2 = meanCO2 / 100.0;
  const double humidity = env.volumeType == Inspired ? env.humidity : env.expiredHumidity;
  // The constant temperature is in the environment's unit, not the channel's.
  const int unit = useTemperatureChannel ? temperatureUnit : env.temperatureUnit;

  const double stpd = calcs->CorrectVolume(volume, env.pressure, meanTemperature, humidity, unit);
  const double vo2 = calcs->CalcVO2(stpd, env.inspiredO2Fraction, env.inspiredN2Fraction, fo2, fco2);
  const double vco2 = calcs->CalcVCO2(stpd, env.inspiredCO2Fraction, env.inspiredN2Fraction, fo2, fco2);
  const double ve = CalcVEBtps(env.volumeType, volume, stpd, env.pressure, env.breathTemperature,
                               env.temperatureUnit, env.inspiredO2Fraction, env.inspiredCO2Fraction, fo2, fco2);
  const int weight = record->subject.weight;
  // Only the VO2 and VCO2 columns are scaled by weight; RER, REE and MET are computed from the
  // unscaled values.
  const bool perKilogram = record->relativeToWeight;

  // Read before anything is appended, so an empty table gives row number 1.
  int longest = 0;
  table->GetLongestColumn(&longest);
  const float row[kRowColumns] = {
      float(double(longest) + 1.0),  // 1-based row number
      float(time),
      float(ve),
      float(perKilogram ? PerKilogram(vo2, weight) : vo2),
      float(perKilogram ? PerKilogram(vco2, weight) : vco2),
      float(CalcRER(vco2, vo2)),
      float(CalcREE(vo2, vco2)),
      float(CalcMET(vo2, weight)),
  };
  for (int c = 0; c < kRowColumns; ++c) table->AppendValue(c, row[c]);
}

}  // namespace Oxavent
