/*
 * Hands out the samples of one channel of one block as a COM enumerator, keeping a reference to
 * the recording from construction to destruction. The end is worked out afresh in each call that
 * needs it, so samples added between calls come into reach. Skip does the clamping and SetPosition
 * goes through it, while Next moves the position on by what it copied. A clone shares the
 * recording but keeps its own position and reference count.
 */
#include "host/services/RecordingEnum.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/win32/interlocked.h"

namespace host {

RecordingEnum* RecordingEnum::Create(Recording* recording, int block, int channel, int start, int end, bool raw) {
  return new RecordingEnum(recording, block, channel, start, end, raw);
}

RecordingEnum::RecordingEnum(Recording* recording, int block, int channel, int start, int end, bool raw)
    : recording_(recording), block_(block), channel_(channel), start_(start), end_(end), position_(start), raw_(raw) {
  recording_->AddRef();
}

RecordingEnum::~RecordingEnum() { recording_->Release(); }

HRESULT RecordingEnum::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IEnumFloatEx>())) {
    *ppv = static_cast<IEnumFloatEx*>(this);
    AddRef();
    return S_OK;
  }
  if (IsEqualIID(riid, uuidof<IEnumSetPosition>())) {
    *ppv = static_cast<IEnumSetPosition*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG RecordingEnum::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

ULONG RecordingEnum::Release() {
  // The result is kept in a local because refs_ is gone once the object has deleted itself.
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

int RecordingEnum::Limit() const {
  const int length = recording_->ChannelLength(block_, channel_);
  return end_ == kRecordBlockEnd ? length : std::min(end_, length);
}

HRESULT RecordingEnum::Clone(IEnumFloatEx** out) {
  if (!out) return E_POINTER;
  RecordingEnum* copy = Create(recording_, block_, channel_, start_, end_, raw_);
  copy->position_ = position_;
  *out = copy;
  return S_OK;
}

HRESULT RecordingEnum::Skip(int n, int* skipped) {
  // Summed in 64 bits, so a position near INT_MAX plus a large n cannot wrap before it is clamped.
  std::int64_t target = std::int64_t(position_) + n;
  if (n >= 0)
    target = std::min<std::int64_t>(target, std::max(Limit(), position_));
  else
    target = std::max<std::int64_t>(target, start_);
  const int moved = int(target - position_);
  position_ = int(target);
  if (skipped) *skipped = moved;
  return moved == n ? S_OK : S_FALSE;
}

HRESULT RecordingEnum::GetPosition(int* position) {
  if (!position) return E_POINTER;
  *position = position_;
  return S_OK;
}

HRESULT RecordingEnum::QueryFlag(VARIANT_BOOL* flag) {
  if (flag) *flag = VARIANT_FALSE;
  return E_NOTIMPL;
}

HRESULT RecordingEnum::GetInfo(EnumFloatInfo* info) {
  if (!info) return E_INVALIDARG;
  *info = EnumFloatInfo{1, 1, 0.0};
  return S_OK;
}

HRESULT RecordingEnum::Next(int n, float* dst, int* got) {
  if (!got) return E_POINTER;
  *got = 0;
  if (n < 0) return E_INVALIDARG;
  const int available = Limit() - position_;
  if (available <= 0) return S_FALSE;
  // A short read still gives S_OK, so callers must look at got; S_FALSE comes only when nothing is
  // left.
  const int count = std::min(n, available);
  if (count > 0 && !dst) return E_POINTER;
  const std::vector<float>* samples = recording_->Samples(block_, channel_);
  std::copy_n(samples->begin() + position_, count, dst);
  if (!raw_ && recording_->ChannelConversion(channel_))
    for (int i = 0; i < count; ++i) dst[i] = float(recording_->Converted(channel_, dst[i]));
  position_ += count;
  *got = count;
  return S_OK;
}

HRESULT RecordingEnum::Reset() {
  position_ = start_;
  return S_OK;
}

HRESULT RecordingEnum::SetPosition(int position) {
  int moved = 0;
  // The absolute position becomes a relative move, held within int because the difference of two
  // ints may not fit one.
  return Skip(int(std::max<std::int64_t>(INT_MIN, std::min<std::int64_t>(INT_MAX, std::int64_t(position) - position_))),
              &moved);
}

}  // namespace host
