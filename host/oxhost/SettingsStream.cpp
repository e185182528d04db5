#include "host/oxhost/SettingsStream.h"

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"
#include "module/OxaventPublic.h"

namespace oxhost {

namespace {

class Reader {
 public:
  explicit Reader(IPersistInStream* in) : in_(in) {}
  HRESULT Result() const { return hr_; }
  void Int(int& v) {
    if (SUCCEEDED(hr_)) hr_ = in_->ReadInt(&v);
  }
  void Double(double& v) {
    if (SUCCEEDED(hr_)) hr_ = in_->ReadDouble(&v);
  }
  void Short(SHORT& v) {
    if (SUCCEEDED(hr_)) hr_ = in_->ReadShort(&v);
  }
  void Bool(bool& v) {
    SHORT s = 0;
    Short(s);
    if (SUCCEEDED(hr_)) v = s != 0;
  }
  void Text(std::wstring& v) {
    if (FAILED(hr_)) return;
    IWYKString* rep = nullptr;
    hr_ = in_->ReadString(&rep);
    if (SUCCEEDED(hr_)) v = host::StringText(rep);
    if (rep) rep->Release();
  }
  void End() {
    if (SUCCEEDED(hr_)) hr_ = in_->EndGroup();
  }

 private:
  IPersistInStream* in_;
  HRESULT hr_ = S_OK;
};

class Writer {
 public:
  explicit Writer(IPersistOutStream* out) : out_(out) {}
  HRESULT Result() const { return hr_; }
  void Int(int v) {
    if (SUCCEEDED(hr_)) hr_ = out_->WriteInt(v);
  }
  void Double(double v) {
    if (SUCCEEDED(hr_)) hr_ = out_->WriteDouble(v);
  }
  void Short(SHORT v) {
    if (SUCCEEDED(hr_)) hr_ = out_->WriteShort(v);
  }
  void Bool(bool v) { Short(v ? 1 : 0); }
  void Text(const std::wstring& v) {
    if (FAILED(hr_)) return;
    IWYKString* rep = host::NewHostString(v);
    hr_ = rep ? out_->WriteString(rep) : E_OUTOFMEMORY;
    if (rep) rep->Release();
  }
  void End() {
    if (SUCCEEDED(hr_)) hr_ = out_->EndGroup();
  }

 private:
  IPersistOutStream* out_;
  HRESULT hr_ = S_OK;
};

// One walk over the items serves both directions.
template <class IO, class S, class P>
void Items(IO& io, S& s, P&& points) {
  io.Bool(s.enabled);
  io.Double(s.averagingTime);
  io.Double(s.recordingTime);
  io.Text(s.name);
  io.Int(s.age);
  io.Int(s.weight);
  io.Int(s.height);
  io.Int(s.gender);
  io.Text(s.idNumber);
  io.Text(s.comments);
  io.End();
  io.Int(s.volumeType);
  io.Int(s.environmentReserved);
  for (auto* d : {&s.pressure, &s.airTemperature, &s.humidity, &s.breathTemperature, &s.expiredHumidity,
                  &s.inspiredO2Fraction, &s.inspiredCO2Fraction, &s.inspiredN2Fraction})
    io.Double(*d);
  io.Int(s.temperatureUnit);
  io.End();
  for (auto* i : {&s.channelSetup, &s.flowChannel, &s.o2Channel, &s.co2Channel, &s.temperatureChannel}) io.Int(*i);
  io.End();
  io.Int(s.firstGasFlushTime);
  io.Int(s.firstGasSampleTime);
  io.Double(s.firstGasO2Percent);
  io.Double(s.firstGasCO2Percent);
  io.Int(s.gasSwitchWaitTime);
  io.Int(s.secondGasFlushTime);
  io.Int(s.secondGasSampleTime);
  io.Double(s.secondGasO2Percent);
  io.Double(s.secondGasCO2Percent);
  io.Bool(s.calibrated);
  points(io, s);
  io.End();
  for (auto* b : {&s.subjectDetails, &s.calibration, &s.allViews, &s.environment}) io.Bool(*b);
  io.End();
  io.Bool(s.relativeToWeight);
  io.Text(s.text);
  io.End();
}

template <class IO, class P>
void Point(IO& io, P& p) {
  io.Int(p.gas);
  io.Int(p.channel);
  io.Text(p.type);
  io.Double(p.mean);
  io.Double(p.sdev);
  io.Double(p.percentage);
}

}  // namespace

HRESULT ReadModuleSettings(IPersistInStream* in, ModuleSettings& s) {
  if (!in) return E_POINTER;
  Reader r(in);
  int version = 0;
  r.Int(version);
  if (FAILED(r.Result())) return r.Result();
  if (version != Oxavent::kOxaventSettingsStreamVersion) return E_UNEXPECTED;
  Items(r, s, [](Reader& io, ModuleSettings& m) {
    SHORT n = 0;
    io.Short(n);
    if (FAILED(io.Result())) return;
    m.points.clear();
    for (int i = 0; i < int(WORD(n)) && SUCCEEDED(io.Result()); ++i) {
      SettingsPoint p;
      Point(io, p);
      m.points.push_back(p);
    }
  });
  return r.Result();
}

HRESULT WriteModuleSettings(IPersistOutStream* out, const ModuleSettings& s) {
  if (!out) return E_POINTER;
  Writer w(out);
  w.Int(Oxavent::kOxaventSettingsStreamVersion);
  ModuleSettings copy = s;
  Items(w, copy, [](Writer& io, ModuleSettings& m) {
    io.Short(SHORT(WORD(m.points.size())));
    for (SettingsPoint& p : m.points) Point(io, p);
  });
  return w.Result();
}

void ApplySettingsOptions(const SettingsOptions& o, ModuleSettings& s) {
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
}

}  // namespace oxhost
