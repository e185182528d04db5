/*
 * Turns a settings stream into a StoredSettings and back, and lays given options over the stored
 * values. The stream carries no field names, so reading and writing must go through the same items
 * and group ends in the same order. Reader and Writer keep the first failure and skip the calls
 * after it, which lets the long item lists run without a check on each line. A host would read,
 * apply the options and then write, since the writer needs a value for each item.
 */
#include "host/oxhost/SettingsStream.h"

#include <algorithm>

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"
#include "platform/win32/return_if_failed.h"

namespace oxhost {

namespace {

// Reads items in order; nothing more once one read failed.
class Reader {
 public:
  explicit Reader(IPersistInStream* s) : s_(s) {}
  HRESULT Result() const { return hr_; }
  bool Ok() const { return SUCCEEDED(hr_); }
  void Int(int& v) {
    if (Ok()) hr_ = s_->ReadInt(&v);
  }
  // Goes through a LONG local, so v keeps its earlier value when the read fails.
  void Long(int& v) {
    LONG x = 0;
    if (Ok() && SUCCEEDED(hr_ = s_->ReadLong(&x))) v = int(x);
  }
  void Short(SHORT& v) {
    if (Ok()) hr_ = s_->ReadShort(&v);
  }
  // A flag travels as a SHORT. Any nonzero value reads as true, while Writer::Bool stores just 1
  // or 0.
  void Bool(bool& v) {
    SHORT x = 0;
    if (Ok() && SUCCEEDED(hr_ = s_->ReadShort(&x))) v = x != 0;
  }
  void Double(double& v) {
    if (Ok()) hr_ = s_->ReadDouble(&v);
  }
  void Text(std::wstring& v) {
    if (!Ok()) return;
    IWYKString* rep = nullptr;
    hr_ = s_->ReadString(&rep);
    // Takes over the returned reference before the result is tested, so it is released on the
    // failing path too. The text is held in v's own std::wstring by then.
    auto held = host::ComPtr<IWYKString>::Adopt(rep);
    if (Ok()) v = host::StringText(rep);
  }
  // Must be called at the same places as Writer::End, because a group end is a step in the
  // stream's order like any item.
  void End() {
    if (Ok()) hr_ = s_->EndGroup();
  }

 private:
  // Borrowed without taking a reference, so the stream must outlive the Reader.
  IPersistInStream* s_;
  HRESULT hr_ = S_OK;
};

// The counterpart of Reader: after one failed write nothing more goes out, and Result gives that
// failure.
class Writer {
 public:
  explicit Writer(IPersistOutStream* s) : s_(s) {}
  HRESULT Result() const { return hr_; }
  void Int(int v) {
    if (SUCCEEDED(hr_)) hr_ = s_->WriteInt(v);
  }
  void Short(SHORT v) {
    if (SUCCEEDED(hr_)) hr_ = s_->WriteShort(v);
  }
  void Bool(bool v) { Short(v ? 1 : 0); }
  void Double(double v) {
    if (SUCCEEDED(hr_)) hr_ = s_->WriteDouble(v);
  }
  void Text(const std::wstring& v) {
    if (FAILED(hr_)) return;
    // The host string made for the call is held here and released on return, whether or not the
    // write succeeds.
    auto text = host::ComPtr<IWYKString>::Adopt(host::NewHostString(v));
    hr_ = s_->WriteString(text.Get());
  }
  void End() {
    if (SUCCEEDED(hr_)) hr_ = s_->EndGroup();
  }

 private:
  IPersistOutStream* s_;
  HRESULT hr_ = S_OK;
};

}  // namespace

HRESULT ReadSettingsStream(IPersistInStream* stream, StoredSettings* settings) {
  if (!stream || !settings) return E_POINTER;
  int version = 0;
  OX_RETURN_IF_FAILED(stream->ReadInt(&version));
  // Tested before any other item is read, since the item order below holds for this version alone.
  if (version != kSettingsStreamVersion) return E_INVALIDARG;
  // Filled in place of the caller's settings, so a stream that breaks off halfway can't leave them
  // half changed.
  StoredSettings s;
  Reader in(stream);
  in.Bool(s.enabled);
  in.Double(s.averagingTime);
  in.Double(s.recordingTime);
  in.Text(s.name);
  in.Int(s.age);
  in.Int(s.weight);
  in.Int(s.height);
  in.Int(s.gender);
  in.Text(s.idNumber);
  in.Text(s.comments);
  in.End();
  in.Int(s.volumeType);
  in.Int(s.environmentReserved);
  // The order of this list is the stream order and must match the list in WriteSettingsStream.
  // Swapping two entries would still read without an error, as all are doubles, but would exchange
  // their values.
  for (double* d : {&s.pressure, &s.airTemperature, &s.humidity, &s.breathTemperature, &s.expiredHumidity,
                    &s.inspiredO2Fraction, &s.inspiredCO2Fraction, &s.inspiredN2Fraction})
    in.Double(*d);
  in.Int(s.temperatureUnit);
  in.End();
  in.Int(s.channelSetup);
  for (int* c : {&s.flowChannel, &s.o2Channel, &s.co2Channel, &s.temperatureChannel}) in.Long(*c);
  in.End();
  in.Long(s.firstGasFlushTime);
  in.Long(s.firstGasSampleTime);
  in.Double(s.firstGasO2Percent);
  in.Double(s.firstGasCO2Percent);
  in.Long(s.gasSwitchWaitTime);
  in.Long(s.secondGasFlushTime);
  in.Long(s.secondGasSampleTime);
  in.Double(s.secondGasO2Percent);
  in.Double(s.secondGasCO2Percent);
  in.Bool(s.calibrated);
  SHORT count = 0;
  in.Short(count);
  // The count is a 16-bit item used as unsigned: 40000 points arrive as the SHORT -25536 and the
  // cast gives 40000 again. Testing Ok ends the loop at the first failed read instead of running
  // through the remaining count.
  for (unsigned i = 0; i < static_cast<unsigned short>(count) && in.Ok(); ++i) {
    StoredCalibrationPoint p;
    in.Int(p.gas);
    in.Int(p.channel);
    in.Text(p.type);
    in.Double(p.mean);
    in.Double(p.sdev);
    in.Double(p.percentage);
    // A point whose items weren't all read is dropped.
    if (in.Ok()) s.points.push_back(p);
  }
  in.End();
  in.Bool(s.reportSubjectDetails);
  in.Bool(s.reportCalibration);
  in.Bool(s.reportAllViews);
  in.Bool(s.reportEnvironment);
  in.End();
  in.Bool(s.relativeToWeight);
  in.Text(s.text);
  in.End();
  // The one place where the caller's settings change, reached with every item and group end read.
  if (in.Ok()) *settings = std::move(s);
  return in.Result();
}

// A failure partway leaves the items already written in the stream, so the caller should use the
// stream only when the result is a success.
HRESULT WriteSettingsStream(IPersistOutStream* stream, const StoredSettings& s) {
  if (!stream) return E_POINTER;
  Writer out(stream);
  out.Int(kSettingsStreamVersion);
  out.Bool(s.enabled);
  out.Double(s.averagingTime);
  out.Double(s.recordingTime);
  out.Text(s.name);
  for (int v : {s.age, s.weight, s.height, s.gender}) out.Int(v);
  out.Text(s.idNumber);
  out.Text(s.comments);
  out.End();
  out.Int(s.volumeType);
  out.Int(s.environmentReserved);
  for (double d : {s.pressure, s.airTemperature, s.humidity, s.breathTemperature, s.expiredHumidity,
                   s.inspiredO2Fraction, s.inspiredCO2Fraction, s.inspiredN2Fraction})
    out.Double(d);
  out.Int(s.temperatureUnit);
  out.End();
  for (int v : {s.channelSetup, s.flowChannel, s.o2Channel, s.co2Channel, s.temperatureChannel}) out.Int(v);
  out.End();
  out.Int(s.firstGasFlushTime);
  out.Int(s.firstGasSampleTime);
  out.Double(s.firstGasO2Percent);
  out.Double(s.firstGasCO2Percent);
  out.Int(s.gasSwitchWaitTime);
  out.Int(s.secondGasFlushTime);
  out.Int(s.secondGasSampleTime);
  out.Double(s.secondGasO2Percent);
  out.Double(s.secondGasCO2Percent);
  out.Bool(s.calibrated);
  // The count item has 16 bits, so at most 65535 points are written. The loop below uses the same
  // limited count: with 70000 points, writing them all after a count of 65535 would make a reader
  // take the extra points for the items that follow.
  const std::size_t count = std::min<std::size_t>(s.points.size(), 0xFFFF);
  out.Short(SHORT(static_cast<unsigned short>(count)));
  for (std::size_t i = 0; i < count; ++i) {
    const StoredCalibrationPoint& p = s.points[i];
    out.Int(p.gas);
    out.Int(p.channel);
    out.Text(p.type);
    out.Double(p.mean);
    out.Double(p.sdev);
    out.Double(p.percentage);
  }
  out.End();
  for (bool b : {s.reportSubjectDetails, s.reportCalibration, s.reportAllViews, s.reportEnvironment}) out.Bool(b);
  out.End();
  out.Bool(s.relativeToWeight);
  out.Text(s.text);
  out.End();
  return out.Result();
}

// Copies values as they are, with no range check or unit conversion. Fields without a line here,
// such as the name, the recording time and the calibration points, keep what the stream held.
void ApplySettingsOptions(const SettingsOptions& o, StoredSettings& s) {
  // Tests whether the option was given, not its value, so an option given as 0 or false still
  // replaces the stored one.
  auto set = [](auto& member, const auto& option) {
    if (option) member = *option;
  };
  set(s.enabled, o.enabled);
  set(s.averagingTime, o.averagingTime);
  set(s.volumeType, o.volumeType);
  set(s.pressure, o.pressure);
  set(s.temperatureUnit, o.temperatureUnit);
  set(s.airTemperature, o.airTemperature);
  set(s.breathTemperature, o.breathTemperature);
  set(s.humidity, o.humidity);
  set(s.expiredHumidity, o.expiredHumidity);
  set(s.inspiredO2Fraction, o.inspiredO2Fraction);
  set(s.inspiredCO2Fraction, o.inspiredCO2Fraction);
  set(s.inspiredN2Fraction, o.inspiredN2Fraction);
  set(s.weight, o.weight);
  set(s.relativeToWeight, o.relativeToWeight);
  set(s.channelSetup, o.channelSetup);
  set(s.flowChannel, o.flowChannel);
  set(s.o2Channel, o.o2Channel);
  set(s.co2Channel, o.co2Channel);
  set(s.temperatureChannel, o.temperatureChannel);
  set(s.firstGasFlushTime, o.firstGasFlushTime);
  set(s.firstGasSampleTime, o.firstGasSampleTime);
  set(s.gasSwitchWaitTime, o.gasSwitchWaitTime);
  set(s.secondGasFlushTime, o.secondGasFlushTime);
  set(s.secondGasSampleTime, o.secondGasSampleTime);
  set(s.firstGasO2Percent, o.firstGasO2Percent);
  set(s.firstGasCO2Percent, o.firstGasCO2Percent);
  set(s.secondGasO2Percent, o.secondGasO2Percent);
  set(s.secondGasCO2Percent, o.secondGasCO2Percent);
}

}  // namespace oxhost
