/*
 * Keeps samples by block and channel and answers record queries from them. Interface calls that
 * take a block pass it through ResolveBlock, which turns the two aliases into an index, and take
 * lengths from ChannelLength or BlockLength, which leave staged samples out. Samples are stored as
 * recorded, and ReadValue applies a channel's conversion and the caller's scale on the way out.
 * For playback, StageSamples stores a channel's data at once, ShowSamples reveals it step by step,
 * and DropStagedSamples cuts off what was never shown.
 */
#include "host/services/Recording.h"

#include <algorithm>
#include <climits>

#include "host/services/HostString.h"
#include "host/services/RecordingEnum.h"
#include "platform/win32/interlocked.h"

namespace host {

Recording* Recording::Create() { return new Recording(); }

// --- building ---

int Recording::AddChannel(std::wstring title, std::wstring units) {
  titles_.push_back(std::move(title));
  units_.push_back(std::move(units));
  return ChannelCount() - 1;
}

int Recording::AddBlock(double sampleInterval) {
  Block b;
  b.interval = sampleInterval;
  blocks_.push_back(std::move(b));
  return BlockCount() - 1;
}

// The writing form makes a block's channel slots on first use, up to the channel count of that
// moment. With three channels, a first write to channel 1 makes all three slots; a channel added
// later gets its slot when it is first written. Growing the list can move the slots, so don't keep
// the pointer across another call.
Recording::ChannelData* Recording::Data(int block, int channel) {
  if (block < 0 || block >= BlockCount() || !ValidChannel(channel)) return nullptr;
  auto& channels = blocks_[std::size_t(block)].channels;
  if (channels.size() <= std::size_t(channel)) channels.resize(std::size_t(ChannelCount()));
  return &channels[std::size_t(channel)];
}

// This form cannot add slots, so null also means a valid channel that was never written in this
// block. Callers treat that as no samples and no settings of its own.
const Recording::ChannelData* Recording::Data(int block, int channel) const {
  if (block < 0 || block >= BlockCount() || !ValidChannel(channel)) return nullptr;
  const auto& channels = blocks_[std::size_t(block)].channels;
  return std::size_t(channel) < channels.size() ? &channels[std::size_t(channel)] : nullptr;
}

HRESULT Recording::SetChannelSampleInterval(int block, int channel, double seconds) {
  ChannelData* d = Data(block, channel);
  if (!d) return E_INVALIDARG;
  d->interval = seconds;
  return S_OK;
}

HRESULT Recording::SetChannelUnits(int block, int channel, std::wstring units) {
  ChannelData* d = Data(block, channel);
  if (!d) return E_INVALIDARG;
  d->units = std::move(units);
  return S_OK;
}

HRESULT Recording::AppendSamples(int block, int channel, const float* values, std::size_t count) {
  ChannelData* d = Data(block, channel);
  if (!d || (count && !values)) return E_INVALIDARG;
  // Staged samples are counted from the end of the vector, so nothing may be added behind them.
  // With 10 shown and 5 staged, adding 2 would hide the new 2 and the last 3 staged, and reveal
  // the first 2 staged too early.
  if (d->staged) return E_UNEXPECTED;
  // Keeps every length within an int, as ChannelLength casts to one. Subtracting on the right side
  // avoids an overflow that adding count to the size could cause.
  if (count > std::size_t(INT_MAX - 1) - d->samples.size()) return E_OUTOFMEMORY;
  d->samples.insert(d->samples.end(), values, values + count);
  return S_OK;
}

HRESULT Recording::TakeSamples(int block, int channel, std::vector<float>&& values) {
  ChannelData* d = Data(block, channel);
  if (!d) return E_INVALIDARG;
  if (d->staged) return E_UNEXPECTED;
  // Samples already there must stay in front, so here the values are copied behind them instead of
  // the buffer being taken over.
  if (!d->samples.empty()) return AppendSamples(block, channel, values.data(), values.size());
  // Taking the buffer over bypasses AppendSamples, so its size limit is repeated here.
  if (values.size() > std::size_t(INT_MAX - 1)) return E_OUTOFMEMORY;
  d->samples = std::move(values);
  return S_OK;
}

HRESULT Recording::StageSamples(int block, int channel, std::vector<float>&& values) {
  ChannelData* d = Data(block, channel);
  if (!d) return E_INVALIDARG;
  if (d->staged) return E_UNEXPECTED;
  // Read before the move, which may leave values empty.
  const std::size_t count = values.size();
  const HRESULT hr = TakeSamples(block, channel, std::move(values));
  // Set only once the samples are stored, so a failure leaves the channel unchanged. The earlier
  // check proved staged to be 0, so assigning is enough. Shown samples the channel already had
  // stay shown.
  if (SUCCEEDED(hr)) d->staged = count;
  return hr;
}

HRESULT Recording::ShowSamples(int block, int channel, std::size_t count) {
  ChannelData* d = Data(block, channel);
  if (!d) return E_INVALIDARG;
  // Only the counter changes, since the samples are already in place. With 8 shown, 4 staged and a
  // count of 6, the length becomes 12 and the answer is S_FALSE.
  const std::size_t shown = std::min(count, d->staged);
  d->staged -= shown;
  return shown == count ? S_OK : S_FALSE;
}

HRESULT Recording::DropStagedSamples(int block) {
  if (block < 0 || block >= BlockCount()) return E_INVALIDARG;
  for (ChannelData& d : blocks_[std::size_t(block)].channels) {
    // The staged samples are the tail of the vector, so shortening it by their number keeps just
    // the shown ones. A channel with none staged keeps its size.
    d.samples.resize(d.samples.size() - d.staged);
    d.staged = 0;
  }
  return S_OK;
}

HRESULT Recording::AppendSamples(int block, int channel, std::initializer_list<float> values) {
  return AppendSamples(block, channel, values.begin(), values.size());
}

HRESULT Recording::SetRecordingBlock(int block) {
  // Allows -1, which ends recording. Blocks are only ever added, so an index accepted here stays
  // valid.
  if (block < -1 || block >= BlockCount()) return E_INVALIDARG;
  recordingBlock_ = block;
  return S_OK;
}

int Recording::ChannelLength(int block, int channel) const {
  const ChannelData* d = Data(block, channel);
  // staged never exceeds the size of samples, so the unsigned subtraction cannot wrap.
  return d ? int(d->samples.size() - d->staged) : 0;
}

// The channels may differ in length: with 10 and 8 samples the block counts 10. A bad block gives
// 0, because ChannelLength does for each channel.
int Recording::BlockLength(int block) const {
  int longest = 0;
  for (int c = 0; c < ChannelCount(); ++c) longest = std::max(longest, ChannelLength(block, c));
  return longest;
}

const std::vector<float>* Recording::Samples(int block, int channel) const {
  const ChannelData* d = Data(block, channel);
  return d ? &d->samples : nullptr;
}

HRESULT Recording::ResolveBlock(int block, int* index) const {
  // With three blocks and block 1 being recorded, kRecordingBlock gives 1 and kLastRecordBlock
  // gives 2. With no blocks, the last one works out as -1 and is refused below, leaving *index
  // unwritten.
  if (block == kLastRecordBlock || (block == kRecordingBlock && recordingBlock_ < 0))
    block = BlockCount() - 1;
  else if (block == kRecordingBlock)
    block = recordingBlock_;
  if (block < 0 || block >= BlockCount()) return E_INVALIDARG;
  *index = block;
  return S_OK;
}

// --- IUnknown ---

HRESULT Recording::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // Each interface is a separate base with its own pointer, so the cast must match the interface
  // asked for. IUnknown has to give the same pointer every time, since COM clients compare it to
  // tell whether two objects are the same.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IRecordData>())) {
    *ppv = static_cast<IRecordData*>(this);
  } else if (IsEqualIID(riid, uuidof<ITarvikRecording>())) {
    *ppv = static_cast<ITarvikRecording*>(this);
  } else if (IsEqualIID(riid, uuidof<IRecordComments>())) {
    *ppv = static_cast<IRecordComments*>(this);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG Recording::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

ULONG Recording::Release() {
  // The count is kept in a local because the object may be gone by the time it is returned.
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

// --- IRecordData ---

HRESULT Recording::GetChannelName(DWORD, int channel, IWYKString** name) {
  return GetChannelTitle(0, channel, 0, name);
}

HRESULT Recording::GetChannelCount(DWORD, int* count) {
  if (!count) return E_POINTER;
  // A set failure is answered before the output is written, so the caller's value stays as it was.
  if (FAILED(failures_[int(Operation::ChannelCount)])) return failures_[int(Operation::ChannelCount)];
  *count = ChannelCount();
  return S_OK;
}

HRESULT Recording::GetSampleCount(DWORD, int* count) {
  if (!count) return E_POINTER;
  // Summed in 64 bits, as several blocks together can pass the int range; the result is then
  // capped at INT_MAX.
  long long total = 0;
  for (int b = 0; b < BlockCount(); ++b) total += BlockLength(b);
  *count = int(std::min<long long>(total, INT_MAX));
  return S_OK;
}

HRESULT Recording::GetChannelSampleCount(DWORD, int channel, int* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (!ValidChannel(channel)) return E_INVALIDARG;
  long long total = 0;
  for (int b = 0; b < BlockCount(); ++b) total += ChannelLength(b, channel);
  *count = int(std::min<long long>(total, INT_MAX));
  return S_OK;
}

HRESULT Recording::GetBlockCount(DWORD, int* count) {
  if (!count) return E_POINTER;
  *count = BlockCount();
  return S_OK;
}

HRESULT Recording::GetBlockSampleCount(DWORD, int block, int* count) {
  if (!count) return E_POINTER;
  *count = 0;
  int b = 0;
  if (FAILED(ResolveBlock(block, &b))) return E_INVALIDARG;
  *count = BlockLength(b);
  return S_OK;
}

HRESULT Recording::GetDataEnd(DWORD, RecordPosition* end) {
  if (!end) return E_INVALIDARG;
  // The end is one past the last shown sample of the last block: blocks of 100 and 40 samples give
  // offset 40 in block 1. An empty recording gives {0, 0} with S_FALSE.
  if (blocks_.empty()) {
    *end = RecordPosition{0, 0};
    return S_FALSE;
  }
  *end = RecordPosition{BlockLength(BlockCount() - 1), BlockCount() - 1};
  return S_OK;
}

void Recording::SetFailure(Operation operation, HRESULT hr) { failures_[int(operation)] = hr; }

HRESULT Recording::GetLastBlock(DWORD, int* block) {
  if (!block) return E_POINTER;
  if (FAILED(failures_[int(Operation::LastBlock)])) return failures_[int(Operation::LastBlock)];
  *block = BlockCount() - 1;
  // With no blocks the caller gets -1 and S_FALSE, which still counts as success, so test for S_OK
  // before using the index.
  return blocks_.empty() ? S_FALSE : S_OK;
}

HRESULT Recording::HasChannelData(DWORD, int block, int channel, SHORT* has) {
  if (!has) return E_POINTER;
  *has = VARIANT_FALSE;
  int b = 0;
  if (FAILED(ResolveBlock(block, &b)) || !ValidChannel(channel)) return E_INVALIDARG;
  *has = ChannelLength(b, channel) > 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Recording::GetChannelUnits(DWORD, int block, int channel, IWYKString** units) {
  if (!units) return E_POINTER;
  *units = nullptr;
  if (FAILED(failures_[int(Operation::ChannelUnits)])) return failures_[int(Operation::ChannelUnits)];
  // Before the first block is recorded, the units the channels are set up with.
  if (BlockCount() == 0 && (block == kLastRecordBlock || block == kRecordingBlock) && ValidChannel(channel)) {
    // ResolveBlock refuses both aliases while there are no blocks, so this case has to be answered
    // before it is called.
    const Conversion* conversion = ChannelConversion(channel);
    *units = NewHostString(conversion ? conversion->outputUnits : units_[std::size_t(channel)]);
    return S_OK;
  }
  int b = 0;
  if (FAILED(ResolveBlock(block, &b)) || !ValidChannel(channel)) return E_INVALIDARG;
  // A conversion wins over units set for the block, because the values read through ReadValue are
  // then in the conversion's output units.
  if (const Conversion* conversion = ChannelConversion(channel)) {
    *units = NewHostString(conversion->outputUnits);
    return S_OK;
  }
  const ChannelData* d = Data(b, channel);
  *units = NewHostString(d && d->units ? *d->units : units_[std::size_t(channel)]);
  return S_OK;
}

HRESULT Recording::ReadValue(RecordPosition at, int channel, const ValueScale* scale, double* value) const {
  int b = 0;
  if (FAILED(ResolveBlock(at.block, &b)) || !ValidChannel(channel)) return E_INVALIDARG;
  // Checked against the shown length, not the vector's size, so a staged sample cannot be read.
  if (at.offset < 0 || at.offset >= ChannelLength(b, channel)) return E_INVALIDARG;
  // The conversion comes first and the caller's scale works on its result. A sample of 2 with
  // slope 3 and offset 1 becomes 7; a scale with offset -1 and factor 10 then gives 60.
  double v = Converted(channel, (*Samples(b, channel))[std::size_t(at.offset)]);
  if (scale) v = (v + scale->offset) * scale->scale;
  *value = v;
  return S_OK;
}

HRESULT Recording::GetValueAsDouble(DWORD, RecordPosition at, int channel, const ValueScale* scale,
                                    double* value) {
  if (!value) return E_POINTER;
  *value = 0;
  return ReadValue(at, channel, scale, value);
}

HRESULT Recording::GetValue(DWORD, RecordPosition at, int channel, const ValueScale* scale, float* value) {
  if (!value) return E_POINTER;
  *value = 0;
  double v = 0;
  const HRESULT hr = ReadValue(at, channel, scale, &v);
  if (SUCCEEDED(hr)) *value = float(v);
  return hr;
}

HRESULT Recording::CreateEnumerator(DWORD, int channel, RecordPosition start, int end, DWORD,
                                    IEnumFloatEx** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (FAILED(failures_[int(Operation::Enumerator)])) return failures_[int(Operation::Enumerator)];
  int b = 0;
  // The alias is resolved once, so the enumerator stays on this block even if another one is added
  // or recorded later.
  if (FAILED(ResolveBlock(start.block, &b)) || !ValidChannel(channel)) return E_INVALIDARG;
  // end may lie past the block's present length, which lets an enumerator be made for samples
  // still to come.
  if (start.offset < 0 || end < start.offset) return E_INVALIDARG;
  *out = RecordingEnum::Create(this, b, channel, start.offset, end);
  return S_OK;
}

HRESULT Recording::CreatePixMap(DWORD, IRecordDataPixMap** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

// One layout unit per sample: the ratio does not change the length.
HRESULT Recording::GetBlockLengthAtRatio(DWORD, int block, const LONGLONG*, LONGLONG* length) {
  if (!length) return E_POINTER;
  *length = 0;
  int b = 0;
  if (FAILED(ResolveBlock(block, &b))) return E_INVALIDARG;
  *length = BlockLength(b);
  return S_OK;
}

HRESULT Recording::CreatePixEnumerator(DWORD, int, int, const LONGLONG*, LONGLONG, int, int,
                                       IEnumFloatPixEx** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT Recording::GetBlockSampleInterval(DWORD, int block, double* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = 0;
  int b = 0;
  if (FAILED(ResolveBlock(block, &b))) return E_INVALIDARG;
  *seconds = blocks_[std::size_t(b)].interval;
  return S_OK;
}

HRESULT Recording::GetBlockMarkers(DWORD, int block, IWYKBitset** markers) {
  if (!markers) return E_POINTER;
  *markers = nullptr;
  int b = 0;
  if (FAILED(ResolveBlock(block, &b))) return E_INVALIDARG;
  // A valid block has no markers to give: the output stays null and the call still succeeds, so
  // callers must check the pointer.
  return S_FALSE;
}

HRESULT Recording::GetBlockItem(DWORD, int block, LONGLONG offset, int* item) {
  if (!item) return E_POINTER;
  *item = 0;
  int b = 0;
  // The block's length itself is accepted, as the position after the last sample. BlockLength is
  // an int, so an accepted offset fits one too.
  if (FAILED(ResolveBlock(block, &b)) || offset < 0 || offset > BlockLength(b)) return E_INVALIDARG;
  *item = int(offset);
  return S_OK;
}

// --- ITarvikRecording ---

HRESULT Recording::GetCurrentBlock(int* block) {
  if (!block) return E_POINTER;
  if (FAILED(failures_[int(Operation::CurrentBlock)])) return failures_[int(Operation::CurrentBlock)];
  *block = recordingBlock_ >= 0 ? recordingBlock_ : BlockCount() - 1;
  return *block >= 0 ? S_OK : S_FALSE;
}

HRESULT Recording::GetChannelSampleInterval(DWORD, int block, int channel, double* seconds) {
  if (!seconds) return E_POINTER;
  if (FAILED(failures_[int(Operation::ChannelSampleInterval)])) return failures_[int(Operation::ChannelSampleInterval)];
  *seconds = 0;
  int b = 0;
  if (FAILED(ResolveBlock(block, &b)) || !ValidChannel(channel)) return E_INVALIDARG;
  // Null when the channel was never written in this block. That case, and an interval of 0 or
  // less, falls back to the block's interval.
  const ChannelData* d = Data(b, channel);
  *seconds = d && d->interval > 0 ? d->interval : blocks_[std::size_t(b)].interval;
  return S_OK;
}

HRESULT Recording::GetChannelTitle(DWORD, int channel, DWORD, IWYKString** title) {
  if (!title) return E_POINTER;
  *title = nullptr;
  if (!ValidChannel(channel)) return E_INVALIDARG;
  *title = NewHostString(titles_[std::size_t(channel)]);
  return S_OK;
}

}  // namespace host
