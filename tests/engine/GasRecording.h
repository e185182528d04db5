// A host recording with the four gas channels in one growing block, and the
// enumerators the processor reads it through.
#pragma once

#include <functional>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/Recording.h"

namespace proctest {

using host::ComPtr;

enum GasChannel : int { kFlow = 0, kO2 = 1, kCO2 = 2, kTemperature = 3 };

// The value of a channel at a sample position: each channel drifts so that a
// window read from the wrong positions gives other means.
inline float SignalAt(int channel, int position) {
  switch (channel) {
    case kFlow:
      return -0.5f - 0.0001f * float(position % 4000);
    case kO2:
      return 16.0f + 0.0002f * float(position % 3000);
    case kCO2:
      return 4.0f - 0.0001f * float(position % 2000);
    default:
      return 36.0f + 0.0003f * float(position % 1000);
  }
}

class GasRecording {
 public:
  explicit GasRecording(double sampleInterval = 0.01) : rec(ComPtr<host::Recording>::Adopt(host::Recording::Create())) {
    rec->AddChannel(L"Flow", L"L/s");
    rec->AddChannel(L"O2", L"%");
    rec->AddChannel(L"CO2", L"%");
    rec->AddChannel(L"Temp", L"\u00B0C");
    rec->AddBlock(sampleInterval);
  }

  // Appends n samples of SignalAt (or of `value` for every position) to one channel.
  void Grow(int channel, int n, const std::function<float(int channel, int position)>& value = SignalAt) {
    std::vector<float> v;
    const int first = Length(channel);
    for (int p = first; p < first + n; ++p) v.push_back(value(channel, p));
    rec->AppendSamples(0, channel, v.data(), v.size());
  }
  void GrowAll(int n, const std::function<float(int channel, int position)>& value = SignalAt) {
    for (int c = kFlow; c <= kTemperature; ++c) Grow(c, n, value);
  }
  int Length(int channel) const { return rec->ChannelLength(0, channel); }
  const std::vector<float>& Samples(int channel) const { return *rec->Samples(0, channel); }

  // An enumerator over the block from `start`, following it as it grows.
  ComPtr<IEnumFloatEx> Enum(int channel, int start = 0) const {
    ComPtr<IEnumFloatEx> e;
    rec->CreateEnumerator(kRecordDataFlags, channel, RecordPosition{start, 0}, kRecordBlockEnd, 0, e.Out());
    return e;
  }

  // References held on the recording, the enumerators' included.
  ULONG References() const {
    const ULONG n = rec->AddRef();
    rec->Release();
    return n - 1;
  }

  ComPtr<host::Recording> rec;
};

}  // namespace proctest
