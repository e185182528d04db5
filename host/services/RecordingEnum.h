// Sample enumerator over one channel of one recording block, from a start
// offset up to an end offset; kRecordBlockEnd as the end follows the block as
// it grows. Positions are absolute sample indices in the block. It reads
// through the channel's unit conversion unless made to read the samples as
// recorded.
#pragma once

#include "host/services/Recording.h"

namespace host {

class RecordingEnum final : public IEnumFloatEx, public IEnumSetPosition {
 public:
  // Holds a reference to the recording; count 1 for the caller.
  static RecordingEnum* Create(Recording* recording, int block, int channel, int start, int end, bool raw = false);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumFloatEx** out) override;
  // Never moves before the start nor past the samples there are now; S_FALSE
  // when it moved less than asked.
  HRESULT STDMETHODCALLTYPE Skip(int n, int* skipped) override;
  HRESULT STDMETHODCALLTYPE GetPosition(int* position) override;
  HRESULT STDMETHODCALLTYPE QueryFlag(VARIANT_BOOL* flag) override;
  HRESULT STDMETHODCALLTYPE GetInfo(EnumFloatInfo* info) override;
  HRESULT STDMETHODCALLTYPE Next(int n, float* dst, int* got) override;
  // Back to the start offset.
  HRESULT STDMETHODCALLTYPE Reset() override;
  // IEnumSetPosition: to an absolute offset, clamped to the range as Skip is.
  HRESULT STDMETHODCALLTYPE SetPosition(int position) override;

 private:
  RecordingEnum(Recording* recording, int block, int channel, int start, int end, bool raw);
  ~RecordingEnum();
  // Offset of the first sample not available now.
  int Limit() const;

  LONG refs_ = 1;
  Recording* recording_;  // one reference
  int block_;
  int channel_;
  int start_;
  int end_;
  int position_;
  bool raw_;
};

}  // namespace host
